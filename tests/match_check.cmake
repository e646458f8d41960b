# One headless match per shipped level, side and seeker count with the player bot: each must end within the level
# time. The full balance check (20 seeds, wins and losses on both sides) is script/match-check (level-balance).
# Costed high: it is one of the longest tests, started first.
add_test(NAME match_check_ends COMMAND ${CMAKE_SOURCE_DIR}/script/match-check 1 2 --ends-only)
set_tests_properties(match_check_ends PROPERTIES ENVIRONMENT "TAMBLEWICK_BIN=$<TARGET_FILE:tamblewick>" TIMEOUT 600
  COST 2000)
