# Fuzz targets (clang's libFuzzer with address and undefined-behaviour sanitizers): `cmake --preset fuzz`.
# Only these and the libraries they link are built in that preset; script/fuzz runs one.
set(FUZZ_TARGETS TemplateFuzz ConfigFuzz ProfileFuzz LevelMapFuzz GridMapFuzz)
foreach(target ${FUZZ_TARGETS})
  add_executable(${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/${target}.cpp)
  target_link_libraries(${target} PRIVATE game)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE TAMBLEWICK_ASSET_DIR="${TAMBLEWICK_ASSET_DIR}")
endforeach()
target_sources(LevelMapFuzz PRIVATE ${CMAKE_SOURCE_DIR}/tools/level-import/LevelMapImporter.cpp)
