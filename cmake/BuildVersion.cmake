# Writes BuildVersion.h: the game's version, the commit the source tree is at and whether its tracked files
# have changes not committed. Run by the build every time (cmake -P); the file is rewritten only when
# that changes, so an unchanged tree compiles nothing again.
#   cmake -DSOURCE_DIR=... -DOUTPUT=.../BuildVersion.h -DVERSION=0.1.0 -P BuildVersion.cmake
set(commit "unknown")
set(modified 0)
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND head)
    set(commit "${head}")
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(changes)
      set(modified 1)
    endif()
  endif()
endif()
set(text "// Written by the build (cmake/BuildVersion.cmake); do not edit.
#pragma once
#define SMITHYARD_BUILD_VERSION \"${VERSION}\"
#define SMITHYARD_BUILD_COMMIT \"${commit}\"
#define SMITHYARD_BUILD_MODIFIED ${modified}
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
