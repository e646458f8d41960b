# External check: our paths (plain A* and jump points) against the listed
# optima of the public grid benchmark (maps in the shared folder beside the
# repo), one test per map. Skipped when that folder is absent. Big maps are
# sampled so that the whole check stays within a few seconds on one core:
# 8room_000 in full takes about 12 s on its own (11 s of it A*), every 4th
# problem about 3 s.
set(GRID_BENCH_DIR "${CMAKE_SOURCE_DIR}/../shared/bench/grid")
set(GRID_BENCH_SAMPLE_8room_000 500)
if(TARGET grid-bench AND EXISTS "${GRID_BENCH_DIR}")
  file(GLOB grid_bench_maps "${GRID_BENCH_DIR}/*.map")
  foreach(map_file ${grid_bench_maps})
    get_filename_component(map "${map_file}" NAME_WE)
    if(NOT EXISTS "${map_file}.scen")
      continue()
    endif()
    set(sample_args "")
    if(DEFINED GRID_BENCH_SAMPLE_${map})
      set(sample_args --sample ${GRID_BENCH_SAMPLE_${map}})
    endif()
    add_test(NAME grid_bench_${map}
             COMMAND grid-bench "${map_file}" "${map_file}.scen" ${sample_args} --quiet)
    set_tests_properties(grid_bench_${map} PROPERTIES LABELS "external" TIMEOUT 60)
  endforeach()
else()
  message(STATUS "Grid benchmark maps not found at ${GRID_BENCH_DIR}: grid_bench tests skipped")
endif()
