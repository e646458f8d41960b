# The browser build played in headless Chromium: script/web-test builds it (the libraries once, into a cache
# outside the clone) and reports 77 where it cannot run. Costed high so CTest starts it first.
add_test(NAME web_browser COMMAND ${CMAKE_SOURCE_DIR}/script/web-test)
set_tests_properties(web_browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 3600 COST 100000 LABELS "web")
