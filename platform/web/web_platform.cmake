# The engine for the browser build (included by platform/CMakeLists.txt when EMSCRIPTEN is set):
# the desktop's lull_platform, the same sources; the page hands the engine its own transport
# (platform/web/fetch_transport.h) and fonts (platform/web/site_fonts.h).
set(platform_dir ${PROJECT_SOURCE_DIR}/platform)
file(GLOB_RECURSE platform_srcs CONFIGURE_DEPENDS ${platform_dir}/*.cpp)
list(FILTER platform_srcs EXCLUDE REGEX "/platform/(desktop|gl|sdl|web)/")
file(GLOB web_compat_srcs CONFIGURE_DEPENDS ${platform_dir}/web/compat/*.cpp)
add_library(lull_platform STATIC ${platform_srcs} ${web_compat_srcs})
target_include_directories(lull_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(lull_platform SYSTEM PUBLIC ${BULLET_INCLUDE_DIRS} /usr/include/stb)
target_link_libraries(lull_platform PUBLIC SQLite::SQLite3 nlohmann_json::nlohmann_json pugixml::pugixml
                      OpenAL::OpenAL PkgConfig::PCRE2 PkgConfig::UTF8PROC PkgConfig::LIBXML2 PkgConfig::SDL2_TTF ${BULLET_LIBRARIES})
target_link_options(lull_platform PUBLIC -sFETCH=1)

# The renderer drawing on WebGL2: built for OpenGL ES 3.0 (platform/gl/gl_api.h).
file(GLOB_RECURSE gl_srcs CONFIGURE_DEPENDS ${platform_dir}/gl/*.cpp)
add_library(lull_platform_gl STATIC ${gl_srcs})
target_compile_definitions(lull_platform_gl PUBLIC LULL_GL_ES)
lull_layer_links(lull_platform_gl platform/gl)
target_link_options(lull_platform_gl PUBLIC -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The desktop's own fonts and network are not a page's: the desktop programs the app library holds
# (app/desktop_main.cpp, app/sim_main.cpp) are never linked into the browser program.
add_library(lull_platform_desktop INTERFACE)

# The window and input pump on the page's canvas (Emscripten's SDL2).
file(GLOB_RECURSE sdl_srcs CONFIGURE_DEPENDS ${platform_dir}/sdl/*.cpp)
add_library(lull_platform_sdl STATIC ${sdl_srcs})
lull_layer_links(lull_platform_sdl platform/sdl)
target_link_libraries(lull_platform_sdl PUBLIC PkgConfig::SDL2)

# The page's frame loop and what the browser program is linked with.
file(GLOB web_srcs CONFIGURE_DEPENDS ${platform_dir}/web/*.cpp)
add_library(lull_platform_web STATIC ${web_srcs})
lull_layer_links(lull_platform_web platform/web)

# The fonts the page draws with, cut from Debian's Noto fonts to the characters of the language
# files and what the program composes (scripts/web/subset_fonts.py, at configure time and again
# whenever a language file changes), preloaded with the shipped folder. The CJK faces are most of
# the bytes and only three languages draw with them: they are a package of their own
# (lull-cjk.data, made by scripts/web/build_site.sh), which the page loads first only for those.
set(web_fonts_dir ${CMAKE_BINARY_DIR}/site-fonts)
file(GLOB web_language_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.xml)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${web_language_files} ${PROJECT_SOURCE_DIR}/scripts/web/subset_fonts.py)
execute_process(COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/scripts/web/subset_fonts.py
                        ${PROJECT_SOURCE_DIR}/assets ${web_fonts_dir}
                RESULT_VARIABLE subset_status)
if(NOT subset_status EQUAL 0)
  message(FATAL_ERROR "the site's fonts could not be cut (pyftsubset from Debian's fonttools)")
endif()
file(GLOB web_fonts ${web_fonts_dir}/*.ttf ${web_fonts_dir}/*.otf)
target_link_options(lull_platform_web INTERFACE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sENVIRONMENT=web
  "SHELL:--pre-js ${platform_dir}/web/web_storage.js" "SHELL:--pre-js ${platform_dir}/web/web_page.js"
  "SHELL:--pre-js ${platform_dir}/web/web_accessibility.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.chars" "SHELL:--exclude-file *CJK*" "SHELL:--preload-file ${web_fonts_dir}@/fonts")
# The link writes the preloaded files into lull.data and copies the pre-js: a change to either is
# a new link.
file(GLOB_RECURSE web_preloaded CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET lull_platform_web PROPERTY INTERFACE_LINK_DEPENDS
             ${web_preloaded} ${web_fonts} ${platform_dir}/web/web_storage.js ${platform_dir}/web/web_page.js
             ${platform_dir}/web/web_accessibility.js)
