# The browser build, configured by scripts/build-web under emcmake. SDL2, Bullet, the cut-down
# fonts and links to Debian's header-only libraries live in CRICKET_WEB_PREFIX, outside the tree.
set(CRICKET_WEB_PREFIX "$ENV{HOME}/.cache/cricket-web/prefix" CACHE PATH "where scripts/build-web put SDL2, Bullet and the fonts")
if(NOT EXISTS "${CRICKET_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no SDL2 for the web in ${CRICKET_WEB_PREFIX}: run scripts/build-web")
endif()

# The libraries are found in the prefix, which emscripten's toolchain would otherwise re-root.
list(APPEND CMAKE_FIND_ROOT_PATH "${CRICKET_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${CRICKET_WEB_PREFIX}/lib/pkgconfig")
include_directories(SYSTEM "${CRICKET_WEB_PREFIX}/include-host")
# The runtime catches a behaviour's exception and goes on; the browser build must too.
add_compile_options(-fexceptions)

# The game's page: the renderer and the SDL backend over WebGL2, and the browser's own pieces.
function(cricket_web_page)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  set(site "${CMAKE_BINARY_DIR}/site")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/render/*.cpp" "${CMAKE_SOURCE_DIR}/src/engine/backends/sdl/*.cpp"
    "${CMAKE_SOURCE_DIR}/src/engine/backends/web/*.cpp")
  add_executable(cricket_web ${sources} "${CMAKE_SOURCE_DIR}/src/app/web/web_main.cpp")
  set_target_properties(cricket_web PROPERTIES OUTPUT_NAME cricket SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
  target_compile_definitions(cricket_web PRIVATE CRICKET_FONT_DIR="/fonts/")
  target_include_directories(cricket_web SYSTEM PRIVATE "${CRICKET_WEB_PREFIX}/include-host/stb")
  target_link_libraries(cricket_web PRIVATE cricket_content PkgConfig::SDL2)
  # emscripten puts its own old SDL headers among the system ones; ours must come first.
  set_target_properties(cricket_web PROPERTIES NO_SYSTEM_FROM_IMPORTED ON)
  target_link_options(cricket_web PRIVATE
    -fexceptions -sDISABLE_EXCEPTION_CATCHING=0
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=ccall
    # What SDL2 asks of the runtime (emscripten adds these only for its own SDL2 port).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_runtime.json"
    -lidbfs.js
    "--pre-js=${CMAKE_SOURCE_DIR}/web/storage.js"
    "--preload-file=${CRICKET_WEB_PREFIX}/fonts@/fonts")
  # The page's own files too: they are copied after the link, so a change to one alone must relink.
  set_property(TARGET cricket_web APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/storage.js"
    "${CRICKET_WEB_PREFIX}/fonts/DejaVuSans.ttf" "${CRICKET_WEB_PREFIX}/fonts/DejaVuSans-Bold.ttf"
    "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest"
    "${CMAKE_SOURCE_DIR}/web/icon.svg" "${CMAKE_SOURCE_DIR}/web/sw.js")

  # The manifest and icon as they are; the page and the service worker stamped with the build
  # (see stamp_worker.cmake), so a new build replaces the old one whole.
  add_custom_command(TARGET cricket_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
      "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${CMAKE_SOURCE_DIR}/web/icon.svg" "${site}/"
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
      -DPAGE=${CMAKE_SOURCE_DIR}/web/index.html -P "${CMAKE_SOURCE_DIR}/web/stamp_worker.cmake"
    VERBATIM)
endfunction()
