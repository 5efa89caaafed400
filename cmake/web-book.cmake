# Run after the site is assembled (cmake -DSITE=DIR -DTEMPLATE=FILE [-DARCHIVE=FILE] -P this):
# writes the service worker with the list of the site's files, each with its SHA-256, and a
# version made of them all, so that any change to any file is a new version; then packs the
# site into ARCHIVE, the files at its top, ready to unpack into any folder of a web server.
cmake_minimum_required(VERSION 3.20)
foreach(var SITE TEMPLATE)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REAL_PATH ${SITE} SITE BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
file(GLOB_RECURSE names RELATIVE ${SITE} LIST_DIRECTORIES false ${SITE}/*)
list(REMOVE_ITEM names service-worker.js)
if(NOT names)
  message(FATAL_ERROR "${SITE} holds no site")
endif()
list(SORT names)
set(entries "")
set(lines "")
foreach(name ${names})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND lines "${name} ${digest}\n")
  list(APPEND entries "    \"${name}\": \"${digest}\"")
endforeach()
string(SHA256 version "${lines}")
string(SUBSTRING ${version} 0 16 version)
list(JOIN entries ",\n" entries)

file(READ ${TEMPLATE} worker)
file(WRITE ${SITE}/service-worker.js
  "'use strict';\nconst BOOK = {\n  version: '${version}',\n  files: {\n${entries}\n  },\n};\n${worker}")
message(STATUS "The book's version ${version}: ${SITE}")

if(ARCHIVE)
  file(GLOB top RELATIVE ${SITE} ${SITE}/*)
  list(SORT top)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${ARCHIVE} -- ${top}
    WORKING_DIRECTORY ${SITE} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not pack ${SITE} into ${ARCHIVE}")
  endif()
endif()
