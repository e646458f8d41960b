# The balance tool on one level with a limit no level can meet: its lines keep their form, a broken rule fails
# the run, and nonsense options are refused.
add_test(NAME level_balance_tool
         COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:level-balance> -P ${CMAKE_SOURCE_DIR}/tests/tools/level_balance_run.cmake)
set_tests_properties(level_balance_tool PROPERTIES TIMEOUT 120)
