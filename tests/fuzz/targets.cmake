# Fuzz targets (clang's libFuzzer with address and undefined-behaviour sanitizers): `cmake --preset fuzz`.
# Only these and the libraries they link are built in that preset; script/fuzz runs one.
set(FUZZ_TARGETS TemplateFuzz ConfigFuzz ProfileFuzz LevelMapFuzz GridMapFuzz)
foreach(target ${FUZZ_TARGETS})
  add_executable(${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/${target}.cpp)
  target_link_libraries(${target} PRIVATE game_linked)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE TAMBLEWICK_ASSET_DIR="${TAMBLEWICK_ASSET_DIR}")
endforeach()
# The importer is split over several classes: take all of the tool but its entry point.
file(GLOB LEVEL_IMPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/level-import/*.cpp)
list(REMOVE_ITEM LEVEL_IMPORT_SOURCES ${CMAKE_SOURCE_DIR}/tools/level-import/main.cpp)
target_sources(LevelMapFuzz PRIVATE ${LEVEL_IMPORT_SOURCES})
