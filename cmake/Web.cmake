# The browser build (Emscripten, WebGL 2): one program, game.js + game.wasm + game.data, and its page.
# The libraries come prebuilt from script/web-libs (TAMBLEWICK_WEB_LIBS); script/web drives this file.
set(TAMBLEWICK_WEB_LIBS "" CACHE PATH "Prefix of the Emscripten builds of the libraries")
set(TAMBLEWICK_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder of the page, script, wasm and data")
set(TAMBLEWICK_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "Font the page's font is cut from")
set(TAMBLEWICK_WEB_PYTHON "python3" CACHE FILEPATH "Python with fontTools (Debian's python3-fonttools)")
if(NOT EXISTS "${TAMBLEWICK_WEB_LIBS}/.complete")
  message(FATAL_ERROR "TAMBLEWICK_WEB_LIBS (${TAMBLEWICK_WEB_LIBS}) holds no finished library build: run script/web")
endif()
set(libs "${TAMBLEWICK_WEB_LIBS}")

file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS engine/*.cpp game/*.cpp)
file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_executable(game ${WEB_SOURCES} ${APP_SOURCES})
set_target_properties(game PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${TAMBLEWICK_WEB_OUT}")
target_include_directories(game PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(game SYSTEM PRIVATE ${CMAKE_SOURCE_DIR}/cmake/web/include ${libs}/include ${libs}/include/SDL2 ${libs}/include/bullet
  ${libs}/include/stb)
# Most files pull in the JSON library: parse it once (as the native build does).
target_precompile_headers(game PRIVATE <nlohmann/json.hpp> <string> <vector> <memory> <functional>)
# Compiled eight files at a time, the templates they share are instantiated and optimised once: a third less
# compile time. A file whose file-local names clash with another's is compiled on its own.
set_target_properties(game PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
set_source_files_properties(${CMAKE_SOURCE_DIR}/game/screens/RoleBuyItem.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_compile_options(game PRIVATE -fexceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/Compat.h")
# Content, settings and font live at fixed places of the packed data file.
target_compile_definitions(game PRIVATE TAMBLEWICK_ASSET_DIR="/assets"
  TAMBLEWICK_SETTINGS_FILE="/settings/app.json")

set(web "${CMAKE_SOURCE_DIR}/engine/platform/web")
set(packed "${CMAKE_BINARY_DIR}/packed")
# Link the libraries by their files: Debian's Emscripten cannot build its own ports (frozen cache).
target_link_libraries(game PRIVATE
  ${libs}/lib/libSDL2_ttf.a ${libs}/lib/libSDL2_mixer.a ${libs}/lib/libfreetype.a ${libs}/lib/libSDL2.a
  ${libs}/lib/libBulletDynamics.a ${libs}/lib/libBulletCollision.a ${libs}/lib/libLinearMath.a
  ${libs}/lib/libfmt.a ${libs}/lib/libsqlite3.a)
target_link_options(game PRIVATE -fexceptions
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  # SDL's audio resumes the page's audio context on the first touch; the names start with '$', kept in a
  # file because the build tool would rewrite them on the command line.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library-funcs.json
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','FS']"
  -lidbfs.js "SHELL:--pre-js ${web}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/settings/app.json@/settings/app.json"
  "SHELL:--preload-file ${packed}/game.ttf@/fonts/game.ttf")
# Packed files are read at link time: a changed asset relinks.
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${packed}/game.ttf
  ${CMAKE_SOURCE_DIR}/settings/app.json ${ASSET_FILES})

# The font packed with the page: only the glyphs of the characters in the content and the sources.
add_custom_command(OUTPUT ${packed}/game.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${packed}
  COMMAND ${TAMBLEWICK_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/web/font_subset.py ${TAMBLEWICK_WEB_FONT}
    ${packed}/game.ttf ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/settings ${CMAKE_SOURCE_DIR}/engine
    ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/app
  DEPENDS ${TAMBLEWICK_WEB_FONT} ${CMAKE_SOURCE_DIR}/cmake/web/font_subset.py ${ASSET_FILES} ${WEB_SOURCES}
    ${CMAKE_SOURCE_DIR}/settings/app.json VERBATIM)
add_custom_target(web_font DEPENDS ${packed}/game.ttf)
add_dependencies(game web_font)

add_custom_command(OUTPUT ${TAMBLEWICK_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${TAMBLEWICK_WEB_OUT}/index.html
  DEPENDS ${web}/index.html VERBATIM)
add_custom_target(web_page ALL DEPENDS ${TAMBLEWICK_WEB_OUT}/index.html)
