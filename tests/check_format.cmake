# The format check refuses a file that differs from the tree's style and passes one that matches it.
set(FORMAT_SAMPLES "${CMAKE_BINARY_DIR}/format-samples")
file(WRITE "${FORMAT_SAMPLES}/Unformatted.cpp" "int  Twice( int x ){return 2*x;}\n")
file(WRITE "${FORMAT_SAMPLES}/Formatted.cpp" "int Twice(int x) { return 2 * x; }\n")
add_test(NAME check_format_refuses_unformatted
         COMMAND "${CMAKE_SOURCE_DIR}/script/check-format" "${FORMAT_SAMPLES}/Unformatted.cpp")
set_tests_properties(check_format_refuses_unformatted PROPERTIES
  PASS_REGULAR_EXPRESSION "Unformatted.cpp is not formatted")
add_test(NAME check_format_passes_formatted
         COMMAND "${CMAKE_SOURCE_DIR}/script/check-format" "${FORMAT_SAMPLES}/Formatted.cpp")
set_tests_properties(check_format_passes_formatted PROPERTIES PASS_REGULAR_EXPRESSION "1 files formatted")
