# Every shipped level is built headless and checked (groups, walkable ground, hiding places).
add_test(NAME level_validate COMMAND level-validate --quiet --asset-dir ${CMAKE_SOURCE_DIR}/assets)
