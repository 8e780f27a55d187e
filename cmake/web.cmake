# The browser build (emcmake cmake -DLULL_WEB_PREFIX=build-web/prefix): the same folders as the
# desktop, linked against the libraries scripts/web/build_libs.sh built for WebAssembly from their
# Debian sources. Sound is emscripten's own OpenAL (Web Audio), GL is WebGL2, HTTP is the Fetch
# API. No threads: the browser program runs on the page's one thread.
set(LULL_WEB_PREFIX "" CACHE PATH "Where the WebAssembly builds of lull's libraries are installed")
if(NOT LULL_WEB_PREFIX OR NOT EXISTS "${LULL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "LULL_WEB_PREFIX must name the prefix that scripts/web/build_libs.sh fills")
endif()

# Exceptions are caught in the program (scenario and JSON errors), so they are on everywhere.
add_compile_options(-fexceptions)
# What the toolchain's C++ library lacks of C++20 (see the header).
add_compile_options(-include ${PROJECT_SOURCE_DIR}/platform/web/compat/libcxx_polyfill.h)
add_link_options(-fexceptions)

function(lull_web_lib target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEPS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${ARG_LIBS})
    list(APPEND libs "${LULL_WEB_PREFIX}/lib/lib${l}.a")
  endforeach()
  set(incs)
  foreach(i ${ARG_INCLUDES})
    list(APPEND incs "${LULL_WEB_PREFIX}/include${i}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${libs};${ARG_DEPS}"
    INTERFACE_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${incs}")
endfunction()

# Same target names as the desktop's find modules, so the folders' CMake files serve both builds.
lull_web_lib(SQLite::SQLite3 LIBS sqlite3 INCLUDES "/")
lull_web_lib(pugixml::pugixml LIBS pugixml INCLUDES "/")
lull_web_lib(PkgConfig::PCRE2 LIBS pcre2-8 INCLUDES "/")
lull_web_lib(PkgConfig::UTF8PROC LIBS utf8proc INCLUDES "/")
lull_web_lib(PkgConfig::LIBXML2 LIBS xml2 INCLUDES "/libxml2")
lull_web_lib(PkgConfig::SDL2 LIBS SDL2 INCLUDES "/" "/SDL2")
lull_web_lib(PkgConfig::FREETYPE LIBS freetype INCLUDES "/freetype2")
lull_web_lib(PkgConfig::SDL2_TTF LIBS SDL2_ttf INCLUDES "/SDL2" DEPS PkgConfig::FREETYPE PkgConfig::SDL2)
lull_web_lib(lull_web_bullet LIBS BulletDynamics BulletCollision LinearMath INCLUDES "/bullet")
set(BULLET_LIBRARIES lull_web_bullet)
set(BULLET_INCLUDE_DIRS "${LULL_WEB_PREFIX}/include/bullet")

# Header-only libraries come from the same Debian packages as on the desktop. Only their folders
# are added, never /usr/include itself, so no host header can shadow the WebAssembly sysroot's.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set(lull_web_hosted "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${lull_web_hosted}/AL")
file(COPY /usr/include/nlohmann DESTINATION "${lull_web_hosted}")
# CLI11 (the command line), header-only.
file(COPY /usr/include/CLI DESTINATION "${lull_web_hosted}")
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${lull_web_hosted}")
# emscripten's OpenAL has no extension header; the desktop's names the same constants. It includes
# its neighbours by relative name, so emscripten's own al.h and alc.h sit beside it.
file(COPY /usr/include/AL/alext.h /usr/include/AL/efx.h
          "${EMSCRIPTEN_ROOT_PATH}/cache/sysroot/include/AL/al.h"
          "${EMSCRIPTEN_ROOT_PATH}/cache/sysroot/include/AL/alc.h"
     DESTINATION "${lull_web_hosted}/AL")
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${lull_web_hosted}"
  INTERFACE_INCLUDE_DIRECTORIES "${lull_web_hosted}")
add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
# emscripten's al.h declares no calling-convention macros; the extension header expects them.
set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal"
  INTERFACE_COMPILE_DEFINITIONS "AL_API=;ALC_API=;AL_APIENTRY=;ALC_APIENTRY=")

foreach(folder platform util health localization core effects audio physics ui newsletter app)
  add_subdirectory(${PROJECT_SOURCE_DIR}/${folder} ${CMAKE_BINARY_DIR}/${folder})
endforeach()
