# The web build: the same game compiled to WebAssembly by emscripten, with the browser's own
# backends (canvas, Web Audio, the page's storage). The sounds and the generated art come from a
# desktop build's tree (MD_GENERATED_DIR), which makes them with tools that run on this machine.
set(MD_GENERATED_DIR "" CACHE PATH "The generated/ folder of a desktop build")
if(NOT EXISTS "${MD_GENERATED_DIR}/sounds/manifest.json")
  message(FATAL_ERROR "MD_GENERATED_DIR must name a desktop build's generated/ folder")
endif()
set(MD_ASSET_DIR ${CMAKE_SOURCE_DIR}/assets)
set(MD_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# Only the json header of the host's include folder: the rest of it is not for WebAssembly.
find_path(MD_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${MD_JSON_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)

# Exceptions are the program's way of naming a missing asset; every current browser runs
# WebAssembly's own.
set(MD_WEB_FLAGS -fwasm-exceptions)
add_compile_options(${MD_WEB_FLAGS})

file(GLOB_RECURSE MD_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER MD_PLATFORM_SOURCES EXCLUDE REGEX
  "src/platform/(display/|audio/(mixer_|mp3_file)|store/sqlite_|scene/drawing_rsvg|common/(heap|paths)[.])")
add_library(md_platform STATIC ${MD_PLATFORM_SOURCES})
target_include_directories(md_platform PUBLIC src)
target_include_directories(md_platform SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/json-include)

file(GLOB_RECURSE MD_GAME_SOURCES CONFIGURE_DEPENDS
  src/shell/*.cpp src/menus/*.cpp src/board/*.cpp src/pages/*.cpp src/assets/*.cpp)
add_library(md_game STATIC ${MD_GAME_SOURCES})
target_link_libraries(md_game PUBLIC md_platform)

file(GLOB MD_WEB_SOURCES CONFIGURE_DEPENDS src/web/*.cpp)
file(GLOB MD_WEB_LIBRARIES CONFIGURE_DEPENDS src/platform/web/*.js)
add_executable(mibbet-dorran ${MD_WEB_SOURCES})
target_link_libraries(mibbet-dorran PRIVATE md_game)
set_target_properties(mibbet-dorran PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${MD_SITE_DIR})
foreach(library ${MD_WEB_LIBRARIES})
  target_link_options(mibbet-dorran PRIVATE "SHELL:--js-library ${library}")
endforeach()
set_property(TARGET mibbet-dorran APPEND PROPERTY LINK_DEPENDS ${MD_WEB_LIBRARIES})
# The data every screen reads at once (scene files, drawings, texts, the sounds' manifest) in one
# package, fetched beside the program; the sounds themselves are fetched when first played.
target_link_options(mibbet-dorran PRIVATE
  ${MD_WEB_FLAGS}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16777216 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_md_query,_md_stats,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--preload-file ${MD_ASSET_DIR}/scenes@/data/assets/scenes"
  "SHELL:--preload-file ${MD_ASSET_DIR}/art@/data/assets/art"
  "SHELL:--preload-file ${MD_ASSET_DIR}/story@/data/assets/story"
  "SHELL:--preload-file ${MD_GENERATED_DIR}/art@/data/generated/art"
  "SHELL:--preload-file ${MD_GENERATED_DIR}/sounds/manifest.json@/data/generated/sounds/manifest.json"
  "SHELL:--exclude-file *.py")

# The site: the page, its scripts and styles, the font, the sounds, the icons; then the service
# worker with the list of them all, and the site packed as it is served.
find_file(MD_ANDIKA Andika-Regular.ttf PATHS /usr/share/fonts/truetype/andika
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# The home screen's icons, drawn from Mibbet's: as it stands for the browsers, on a full square of
# the page's cream for the platforms that cut their own shape from it (maskable, Apple's).
find_program(MD_RSVG_CONVERT rsvg-convert NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(MD_ICON ${MD_ASSET_DIR}/art/icon/mibbet-dorran.svg)
set(MD_ICON_DIR ${MD_SITE_DIR}/icons)
set(MD_ICON_COMMANDS
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MD_ICON_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${MD_ICON} ${MD_ICON_DIR}/mibbet-dorran.svg)
foreach(size 192 512)
  list(APPEND MD_ICON_COMMANDS
    COMMAND ${MD_RSVG_CONVERT} -w ${size} -h ${size} -o ${MD_ICON_DIR}/icon-${size}.png ${MD_ICON})
endforeach()
# Cut to a circle, a maskable icon keeps its inner four fifths: Mibbet fits in them.
foreach(icon "maskable-192 192 154" "maskable-512 512 410" "apple-touch-icon 180 158")
  separate_arguments(icon)
  list(GET icon 0 name)
  list(GET icon 1 page)
  list(GET icon 2 size)
  math(EXPR margin "(${page} - ${size}) / 2")
  list(APPEND MD_ICON_COMMANDS
    COMMAND ${MD_RSVG_CONVERT} -w ${size} -h ${size} --page-width ${page} --page-height ${page}
      --left ${margin} --top ${margin} -b "#fff4dc" -o ${MD_ICON_DIR}/${name}.png ${MD_ICON})
endforeach()

add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web ${MD_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MD_SITE_DIR}/fonts ${MD_SITE_DIR}/sounds
  COMMAND ${CMAKE_COMMAND} -E copy ${MD_ANDIKA} ${MD_SITE_DIR}/fonts/Andika-Regular.ttf
  COMMAND ${CMAKE_COMMAND} -DFROM=${MD_GENERATED_DIR}/sounds -DTO=${MD_SITE_DIR}/sounds
    -P ${CMAKE_SOURCE_DIR}/cmake/copy-sounds.cmake
  ${MD_ICON_COMMANDS}
  COMMAND ${CMAKE_COMMAND} -DSITE=${MD_SITE_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service-worker.js
    -DARCHIVE=${CMAKE_BINARY_DIR}/mibbet-dorran-web.tar.gz -P ${CMAKE_SOURCE_DIR}/cmake/web-book.cmake
  DEPENDS mibbet-dorran
  COMMENT "The site in ${MD_SITE_DIR}"
  VERBATIM)

# The engine's contract tests that need no device also run as WebAssembly, under node: the same
# rules, compiled by the web build's compiler. Those of the SQLite store and of the desktop's
# allocator are left to the desktop's run.
find_path(MD_GTEST_SOURCE googletest/src/gtest-all.cc PATHS /usr/src/googletest
  NO_CMAKE_FIND_ROOT_PATH)
if(MD_GTEST_SOURCE)
  add_library(md_gtest STATIC ${MD_GTEST_SOURCE}/googletest/src/gtest-all.cc
    ${MD_GTEST_SOURCE}/googletest/src/gtest_main.cc)
  target_include_directories(md_gtest SYSTEM PUBLIC ${MD_GTEST_SOURCE}/googletest/include
    PRIVATE ${MD_GTEST_SOURCE}/googletest)
  file(GLOB MD_NODE_TESTS CONFIGURE_DEPENDS tests/platform/*_test.cpp)
  list(FILTER MD_NODE_TESTS EXCLUDE REGEX "/(heap|store|moved_store)_test")
  add_executable(platform_tests_node ${MD_NODE_TESTS})
  target_compile_definitions(platform_tests_node PRIVATE
    MD_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures" MD_ASSET_DIR="${MD_ASSET_DIR}"
    MD_GENERATED_DIR="${MD_GENERATED_DIR}")
  target_link_libraries(platform_tests_node PRIVATE md_platform md_gtest)
  target_link_options(platform_tests_node PRIVATE ${MD_WEB_FLAGS} -sENVIRONMENT=node -sNODERAWFS=1
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/tests/web/node_page.js")
  set_target_properties(platform_tests_node PROPERTIES SUFFIX ".js")
endif()
