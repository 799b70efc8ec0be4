# The browser build (`make web`, configured with emcmake): the same engine, game and front end sources
# compiled to WebAssembly. Two programs come out of it:
#   site/smithyard-web.{js,wasm,data}  the game in a page (WebGL2, WebAudio, the save in IndexedDB),
#                                      with web/'s page, service worker and manifest beside it;
#   smithyard.js (+ .wasm)              the command line for node, on the machine's own files.
# SMITHYARD_WEB_DEPS names the folder web/build-deps.sh built the compiled libraries into.
set(SMITHYARD_WEB_DEPS "" CACHE PATH "Libraries built for the browser (web/build-deps.sh)")
if(NOT EXISTS "${SMITHYARD_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "SMITHYARD_WEB_DEPS must name the folder web/build-deps.sh printed")
endif()
set(DEPS ${SMITHYARD_WEB_DEPS})
enable_language(C) # the stb implementation

# Exceptions carry the game's errors (bad content, a refused save) as they do natively.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The browser's compiler (clang) warns of things GCC does not; the native build's -Werror holds the code to
# account, and here warnings stay warnings, so a clang-only one never stops the browser build.
get_directory_property(compile_options COMPILE_OPTIONS)
list(REMOVE_ITEM compile_options -Werror)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${compile_options}")
# Its C++ library has the coroutine support under std::experimental only (see web/compat/coroutine);
# clang 14 says that home is deprecated at every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# What the browser's C++ library lacks comes first; then only the header folders of the libraries used.
add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/web/compat ${DEPS}/include
                           ${DEPS}/include/system ${DEPS}/include/system/stb ${DEPS}/include/recastnavigation ${DEPS}/include/SDL2
                           ${DEPS}/include/imgui)
target_compile_definitions(web_headers INTERFACE FMT_HEADER_ONLY GLM_ENABLE_EXPERIMENTAL)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(engine PUBLIC web_headers ${DEPS}/lib/libDetour.a ${DEPS}/lib/libRecast.a
                      ${DEPS}/lib/libsqlite3.a)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)

# The front end with the browser's side of its seams (files named *Web.cpp) in place of the desktop's.
file(GLOB_RECURSE FRONT_SOURCES CONFIGURE_DEPENDS front/*.cpp)
foreach(web_source IN LISTS FRONT_SOURCES)
  if(web_source MATCHES "Web\\.cpp$")
    string(REGEX REPLACE "Web\\.cpp$" ".cpp" desktop_source ${web_source})
    list(REMOVE_ITEM FRONT_SOURCES ${desktop_source})
  endif()
endforeach()
add_library(front STATIC ${FRONT_SOURCES} web/StbImplementations.c)
target_link_libraries(front PUBLIC engine ${DEPS}/lib/libimgui.a ${DEPS}/lib/libSDL2.a)

# The apps: every app source but the desktop's mains; the web/ folder holds the browser's own.
file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS apps/smithyard/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
list(FILTER APP_SOURCES EXCLUDE REGEX "/apps/smithyard/web/")
set(WINDOW_APP_SOURCES ${APP_SOURCES})
list(FILTER APP_SOURCES EXCLUDE REGEX "/apps/smithyard/window/")
list(FILTER WINDOW_APP_SOURCES INCLUDE REGEX "/apps/smithyard/window/")
add_library(smithyard_app STATIC ${APP_SOURCES} web/compat/MissingPosix.c)
# The shop is found from the source tree, as the native build finds it (the page names its own).
target_compile_definitions(smithyard_app PRIVATE SMITHYARD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                           SMITHYARD_VERSION="${PROJECT_VERSION}")
target_link_libraries(smithyard_app PUBLIC game)

set(WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)

# The command line for node: the real file system (NODERAWFS), the content found from the source tree
# as the native build finds it, the exit code handed back.
add_executable(smithyard_node apps/smithyard/web/NodeMain.cpp)
target_link_libraries(smithyard_node PRIVATE smithyard_app)
target_compile_definitions(smithyard_node PRIVATE SMITHYARD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_options(smithyard_node PRIVATE ${WEB_COMMON_LINK} -sENVIRONMENT=node -sNODERAWFS=1
                    -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
set_target_properties(smithyard_node PROPERTIES OUTPUT_NAME smithyard SUFFIX ".js")

# The page's program: the shop and its font embedded, the save in IndexedDB.
add_library(smithyard_window_app STATIC ${WINDOW_APP_SOURCES})
target_link_libraries(smithyard_window_app PUBLIC smithyard_app front)
add_executable(smithyard_web apps/smithyard/web/PageMain.cpp apps/smithyard/web/PageSession.cpp)
target_link_libraries(smithyard_web PRIVATE smithyard_window_app)
# SDL's WebAudio back end calls these two JavaScript helpers; a file spares their names the build tool's
# quoting of '$'.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
target_link_options(smithyard_web PRIVATE ${WEB_COMMON_LINK} -sENVIRONMENT=web -sUSE_SDL=0 -sMAX_WEBGL_VERSION=2
  -sMIN_WEBGL_VERSION=2 -lidbfs.js -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=[_main,_smithyard_save_now,_smithyard_set_paused,_smithyard_last_frame_ms]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content" "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}")
set_target_properties(smithyard_web PROPERTIES OUTPUT_NAME smithyard-web SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
# Run on every build, so an edit of the page reaches the site without relinking the game.
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web/site -DSITE=${CMAKE_BINARY_DIR}/site
          -P ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
  COMMENT "The page, its service worker and manifest")
add_dependencies(web_site smithyard_web)
