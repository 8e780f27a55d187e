# The engine for the browser build (included by platform/CMakeLists.txt when EMSCRIPTEN is set).
# lull_platform is the desktop's, except four files whose desktop versions need what a page does
# not have; platform/web/engine/ holds their browser versions, behind the same headers:
#   services/asset_files.cpp  reads on a worker thread      -> read at once, delivered at step 4
#   ui/font_library.cpp       fonts through fontconfig      -> the site's own font files
#   net/http_client.cpp       libcurl                       -> the Fetch API
#   net/file_url.cpp          libcurl's URL API            -> no file addresses in a page
set(platform_dir ${PROJECT_SOURCE_DIR}/platform)
file(GLOB_RECURSE platform_srcs CONFIGURE_DEPENDS ${platform_dir}/*.cpp)
list(FILTER platform_srcs EXCLUDE REGEX "/platform/(sdl|web)/")
list(FILTER platform_srcs EXCLUDE REGEX
     "/platform/(services/asset_files|ui/font_library|net/http_client|net/file_url)\\.cpp$")
file(GLOB web_engine_srcs CONFIGURE_DEPENDS ${platform_dir}/web/engine/*.cpp ${platform_dir}/web/compat/*.cpp)
add_library(lull_platform STATIC ${platform_srcs} ${web_engine_srcs})
target_include_directories(lull_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(lull_platform SYSTEM PUBLIC ${BULLET_INCLUDE_DIRS} /usr/include/stb)
target_link_libraries(lull_platform PUBLIC SQLite::SQLite3 nlohmann_json::nlohmann_json pugixml::pugixml
                      OpenAL::OpenAL PkgConfig::PCRE2 PkgConfig::UTF8PROC PkgConfig::SDL2_TTF PkgConfig::SDL2 ${BULLET_LIBRARIES})
target_link_options(lull_platform PUBLIC -sFETCH=1)

# The desktop renderer, window and input pump, unchanged, drawing on WebGL2: platform/web/gl
# stands in for libepoxy's header.
file(GLOB_RECURSE sdl_srcs CONFIGURE_DEPENDS ${platform_dir}/sdl/*.cpp)
add_library(lull_platform_sdl STATIC ${sdl_srcs} ${platform_dir}/web/gl/es_shader_source.cpp)
target_include_directories(lull_platform_sdl BEFORE PUBLIC ${platform_dir}/web/gl)
lull_layer_links(lull_platform_sdl platform/sdl)
target_link_libraries(lull_platform_sdl PUBLIC PkgConfig::SDL2)
target_link_options(lull_platform_sdl PUBLIC -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The page's frame loop and what the browser program is linked with.
file(GLOB web_srcs CONFIGURE_DEPENDS ${platform_dir}/web/*.cpp)
add_library(lull_platform_web STATIC ${web_srcs})
lull_layer_links(lull_platform_web platform/web)

# The fonts the page draws with, from Debian's font packages, preloaded with the shipped folder.
set(LULL_WEB_FONTS /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
                   /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf
    CACHE STRING "Font files the browser program ships (its /fonts folder)")
set(web_fonts_dir ${CMAKE_BINARY_DIR}/site-fonts)
file(MAKE_DIRECTORY ${web_fonts_dir})
file(COPY ${LULL_WEB_FONTS} DESTINATION ${web_fonts_dir})
target_link_options(lull_platform_web INTERFACE
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -lidbfs.js
  "SHELL:--pre-js ${platform_dir}/web/web_storage.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${web_fonts_dir}@/fonts")
# The link writes the preloaded files into lull.data and copies the pre-js: a change to either is
# a new link.
file(GLOB_RECURSE web_preloaded CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET lull_platform_web PROPERTY INTERFACE_LINK_DEPENDS
             ${web_preloaded} ${platform_dir}/web/web_storage.js)
