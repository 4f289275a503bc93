# The browser build (the `web` preset, emscripten): the libraries that tools/web/build-deps.sh
# built from Debian's sources, and the page around the game.
set(TB_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH
    "Libraries built for the browser by tools/web/build-deps.sh")
set(TB_WEB_LIBRARIES SDL2 BulletDynamics BulletCollision LinearMath freetype yaml-cpp sqlite3)
add_library(tb_web_libraries INTERFACE)
foreach(lib ${TB_WEB_LIBRARIES})
  set(file "${TB_WEB_DEPS}/lib/lib${lib}.a")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} is missing: run tools/web/build-deps.sh ${CMAKE_BINARY_DIR}/deps "
                        "(scripts/web does it)")
  endif()
  target_link_libraries(tb_web_libraries INTERFACE "${file}")
endforeach()
target_include_directories(tb_web_libraries SYSTEM INTERFACE
  # What emscripten's libc++ 13 lacks of C++20's library.
  "${CMAKE_SOURCE_DIR}/src/platform/web/include"
  "${TB_WEB_DEPS}/include" "${TB_WEB_DEPS}/include/SDL2" "${TB_WEB_DEPS}/include/bullet"
  "${TB_WEB_DEPS}/include/freetype2" "${TB_WEB_DEPS}/include/stb")
# spdlog and fmt are used from their headers alone.
target_compile_definitions(tb_web_libraries INTERFACE FMT_HEADER_ONLY)
# The <coroutine> stand-in names libc++ 13's experimental types in std, which emscripten's
# clang 14 warns will go; this libc++ has no others.
target_compile_options(tb_web_libraries INTERFACE -Wno-deprecated-experimental-coroutine)
# WebGL 2 for OpenGL ES 3.0, Web Audio behind OpenAL, IndexedDB for the stored settings.
target_link_options(tb_web_libraries INTERFACE
  -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lopenal -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -fexceptions
  # The page's script calls into the game (pre.js, the browser test).
  -sEXPORTED_FUNCTIONS=_main,_tb_web_page_hidden,_tb_web_object_point
  -sEXPORTED_RUNTIME_METHODS=ccall)

# yaml-cpp reports errors by exception; only the files that read YAML catch them, so only they
# pay for emscripten's exception support.
function(tb_web_yaml_readers target)
  foreach(file audio/AudioMixer.cpp input/InputMap.cpp scene_io/SceneLoader.cpp)
    set_property(SOURCE "${CMAKE_SOURCE_DIR}/src/platform/${file}" TARGET_DIRECTORY ${target}
                 APPEND PROPERTY COMPILE_OPTIONS -fexceptions)
  endforeach()
  # The browser's C library lacks renameat2, which the settings store uses.
  set_property(SOURCE "${CMAKE_SOURCE_DIR}/src/platform/settings/Settings.cpp"
               TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
               -include "${CMAKE_SOURCE_DIR}/src/platform/web/LinuxCompat.h")
endfunction()

# The page: index.html, index.js, index.wasm and index.data (scenes, shaders, input map,
# sounds, the font) in ${CMAKE_BINARY_DIR}/site, ready for any static file server.
function(tb_web_page target)
  set(TB_WEB_DIR "${CMAKE_SOURCE_DIR}/src/platform/web")
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/site")
  # No HTML minifier: emscripten 3.1.6 calls htmlmin with a malformed command line.
  target_link_options(${target} PRIVATE -sMINIFY_HTML=0
    "--shell-file=${TB_WEB_DIR}/shell.html" "--pre-js=${TB_WEB_DIR}/pre.js"
    "--preload-file=${TB_ASSET_DIR}@/assets"
    "--preload-file=${TB_GENERATED_ASSET_DIR}/sounds@/generated-assets/sounds"
    "--preload-file=${TB_GENERATED_ASSET_DIR}/art@/generated-assets/art"
    "--preload-file=${font}@${font}" "--exclude-file=*.stamp" "--exclude-file=*.md")
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${TB_ASSET_DIR}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${TB_WEB_DIR}/shell.html" "${TB_WEB_DIR}/pre.js" ${assets} "${TB_GENERATED_ASSET_DIR}/sounds/.stamp"
    ${TB_ART_OUTPUTS})
endfunction()
