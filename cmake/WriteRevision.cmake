# Writes OUTPUT, a header with the program version VERSION and the source
# revision of SOURCE (git describe; "unknown" outside a git work tree). Run at
# every build; the file is rewritten only when its text changes, so that what
# includes it is compiled again only then.
execute_process(
  COMMAND git -C "${SOURCE}" describe --always --dirty --abbrev=12
  OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR revision STREQUAL "")
  set(revision "unknown")
endif()
set(text "#pragma once\n// Written by cmake/WriteRevision.cmake at build time.\n#define TALUM_VERSION \"${VERSION}\"\n#define TALUM_SOURCE_REVISION \"${revision}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
