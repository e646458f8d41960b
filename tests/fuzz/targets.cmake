# Fuzz targets (clang's libFuzzer), built in the sanitizer tree (`cmake --preset asan`) into its fuzz/ folder;
# script/fuzz runs one.
set(FUZZ_TARGETS TemplateFuzz ConfigFuzz ProfileFuzz LevelMapFuzz GridMapFuzz)
foreach(target ${FUZZ_TARGETS})
  add_executable(${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/${target}.cpp)
  target_link_libraries(${target} PRIVATE game_linked)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE TAMBLEWICK_ASSET_DIR="${TAMBLEWICK_ASSET_DIR}")
endforeach()
# The importer's library, compiled once for the tool, its tests and this target.
target_link_libraries(LevelMapFuzz PRIVATE level_importer)
# The fuzzer follows its coverage through the libraries the tests link too.
target_compile_options(engine PRIVATE -fsanitize=fuzzer-no-link)
target_compile_options(game PRIVATE -fsanitize=fuzzer-no-link)
target_compile_options(level_importer PRIVATE -fsanitize=fuzzer-no-link)
