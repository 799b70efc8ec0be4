# Installing the game like any other on Linux, and its Debian package.
#
# `cmake --install BUILD --prefix P` puts the two programs in P/bin, and in P/share the shop's content
# (smithyard/content), the desktop entry, the icons, the AppStream metadata, the man pages and the bash
# completion. `cpack -G DEB` in the build folder makes smithyard_VERSION_ARCH.deb of the same files under
# /usr, its dependencies read off the libraries the programs link (dpkg-shlibdeps). The programs find the
# content from where they are, so the installed folder can be moved whole.
include(GNUInstallDirs)

set(SMITHYARD_APP_ID "org.smithyard.Smithyard")
set(SMITHYARD_CONTENT_DESTINATION "${CMAKE_INSTALL_DATADIR}/smithyard/content")

# Where the content lies seen from the programs' folder, whatever the prefix; and the build and source
# folders, so that a program run from its build folder plays the source tree's shop.
file(RELATIVE_PATH SMITHYARD_INSTALLED_CONTENT "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${SMITHYARD_CONTENT_DESTINATION}")
target_compile_definitions(smithyard_app PRIVATE SMITHYARD_INSTALLED_CONTENT="${SMITHYARD_INSTALLED_CONTENT}"
                           SMITHYARD_BUILD_DIR="${CMAKE_BINARY_DIR}")

# The version and commit, read from git at every build.
set(SMITHYARD_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
add_custom_target(smithyard_build_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${SMITHYARD_GENERATED_DIR}/BuildVersion.h
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/BuildVersion.cmake
  BYPRODUCTS ${SMITHYARD_GENERATED_DIR}/BuildVersion.h
  COMMENT "" VERBATIM)
add_dependencies(smithyard_app smithyard_build_version)
target_include_directories(smithyard_app PRIVATE ${SMITHYARD_GENERATED_DIR})

# Cuts the icons out of a screenshot of the shop (packaging/make-icons.sh); not part of the game.
find_path(SMITHYARD_STB_INCLUDE_DIR stb_image_resize.h PATH_SUFFIXES stb)
find_library(SMITHYARD_STB_LIB stb)
if(SMITHYARD_STB_INCLUDE_DIR AND SMITHYARD_STB_LIB)
  add_executable(smithyard-icon-crop EXCLUDE_FROM_ALL packaging/IconCrop.cpp)
  target_include_directories(smithyard-icon-crop PRIVATE ${SMITHYARD_STB_INCLUDE_DIR})
  target_link_libraries(smithyard-icon-crop PRIVATE ${SMITHYARD_STB_LIB})
endif()

# Installing builds only the programs, not the tests and benchmarks that `all` holds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS smithyard smithyard-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY content/ DESTINATION ${SMITHYARD_CONTENT_DESTINATION})
install(FILES packaging/smithyard.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${SMITHYARD_APP_ID}.desktop)
configure_file(packaging/smithyard.metainfo.xml ${SMITHYARD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${SMITHYARD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
  install(FILES packaging/icons/${size}x${size}/smithyard.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The man pages carry the version and are installed compressed, as man pages are on Debian; so is the
# package's change log, beside its copyright. Written when the build is configured, which a change to
# either brings about again.
find_program(SMITHYARD_GZIP gzip REQUIRED)
function(smithyard_install_compressed source name destination)
  configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name} @ONLY)
  execute_process(COMMAND ${SMITHYARD_GZIP} -9nc ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}
                  OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}.gz DESTINATION ${destination})
endfunction()
file(GLOB SMITHYARD_MAN_PAGES CONFIGURE_DEPENDS packaging/man/*.6)
foreach(page IN LISTS SMITHYARD_MAN_PAGES)
  get_filename_component(name ${page} NAME)
  smithyard_install_compressed(${page} ${name} ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
smithyard_install_compressed(packaging/changelog changelog ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# bash-completion loads a command's completion from the file named after the command.
foreach(program IN ITEMS smithyard smithyard-window)
  install(FILES packaging/smithyard.bash-completion
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME smithyard)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle sword-shop game")
# The package's long description; CPack puts the summary above it and indents its lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Run a sword workshop: customers queue at the counters, clerks carry their
items to the anvils and casting machines, customers pay, and the coins buy
upgrades, forge levels, hires and new parts of the shop. Played in a window
(smithyard play) or headless with a scripted player, with tools to balance
the shop over many runs.")
set(SMITHYARD_MAINTAINER "Smithyard developers <smithyard@localhost>" CACHE STRING
    "the Debian package's maintainer, as NAME <ADDRESS>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SMITHYARD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time rather than linked: the font the window draws its labels with, and OpenGL, which
# libepoxy opens itself.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fontconfig, libgl1-mesa-dri")
include(CPack)
