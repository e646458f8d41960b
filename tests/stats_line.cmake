# The executable as a user runs it for a level's budget: a headless run prints the stats line at exit, with
# the level's draws counted although nothing is drawn.
add_test(NAME tamblewick_stats_line
         COMMAND tamblewick --headless --frames 120 --seed 3 --stats --data-dir ${CMAKE_BINARY_DIR}/stats-line-profile)
set_tests_properties(tamblewick_stats_line PROPERTIES
  PASS_REGULAR_EXPRESSION "stats: frames=120 fps=[0-9]+\\.[0-9] draw_calls_max=[1-9][0-9]* draw_calls_mean=[0-9]+\\.[0-9] triangles_max=[1-9][0-9]* peak_rss_mb=[1-9][0-9]*\\.[0-9]"
  TIMEOUT 60)
