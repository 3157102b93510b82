# cmake -DLIBRARY=<path> -DEXPORTS="CloseForm;OutputCode;ShowForm" -P CheckExports.cmake
# Fails unless the library's defined dynamic symbols are exactly EXPORTS
# (sorted), and it has no STB_GNU_UNIQUE symbols, which would keep it loaded
# after dlclose.
#
# cmake -DARCHIVE=<path> -P CheckExports.cmake
# For a static library linked into plug-ins: fails if any symbol of its own
# code it defines for other objects has default visibility (the plug-in
# would offer it), or if any symbol is STB_GNU_UNIQUE. Qt's and the
# standard library's inline functions that a build without inlining emits
# keep the visibility their headers give them; the plug-in's link hides
# those. A library whose code is not position-independent does not link
# into a plug-in at all.
find_program(NM nm REQUIRED)
find_program(READELF readelf REQUIRED)
if(DEFINED ARCHIVE)
  find_program(CXXFILT c++filt REQUIRED)
  execute_process(COMMAND ${READELF} -Ws ${ARCHIVE} OUTPUT_VARIABLE table RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${ARCHIVE}")
  endif()
  string(REPLACE "\n" ";" lines "${table}")
  set(visible "")
  set(defined 0)
  foreach(line IN LISTS lines)
    # Num: Value Size Type Bind Vis Ndx Name
    if(line MATCHES "^ *[0-9]+: [0-9a-f]+ +[0-9]+ [A-Z_]+ +([A-Z_]+) +([A-Z_]+) +([A-Z0-9_]+) (.+)$")
      set(bind ${CMAKE_MATCH_1})
      set(vis ${CMAKE_MATCH_2})
      set(ndx ${CMAKE_MATCH_3})
      set(name ${CMAKE_MATCH_4})
      if(bind STREQUAL "UNIQUE")
        message(FATAL_ERROR "${ARCHIVE} has the STB_GNU_UNIQUE symbol ${name}")
      endif()
      if(NOT bind STREQUAL "LOCAL" AND NOT ndx STREQUAL "UND")
        math(EXPR defined "${defined} + 1")
        if(vis STREQUAL "DEFAULT")
          list(APPEND visible "${name}")
        endif()
      endif()
    endif()
  endforeach()
  if(defined EQUAL 0)
    message(FATAL_ERROR "${ARCHIVE} defines no symbols: nothing was checked")
  endif()
  set(own "")
  foreach(name IN LISTS visible)
    execute_process(COMMAND ${CXXFILT} "${name}" OUTPUT_VARIABLE readable
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT readable MATCHES "^((typeinfo|typeinfo name|vtable|guard variable) for )?(Q[A-Za-z0-9_]*($|[:<( ])|q[A-Za-z_]|std::|__)")
      list(APPEND own "${readable}")
    endif()
  endforeach()
  if(own)
    message(FATAL_ERROR "${ARCHIVE} defines symbols of default visibility: ${own}")
  endif()
  message(STATUS "${ARCHIVE}: ${defined} symbols, its own all hidden")
  return()
endif()
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" names "${symbols}")
set(found "")
foreach(line IN LISTS names)
  string(STRIP "${line}" name)
  list(APPEND found "${name}")
endforeach()
list(SORT found)
if(NOT found STREQUAL "${EXPORTS}")
  message(FATAL_ERROR "exports of ${LIBRARY}: ${found}")
endif()
execute_process(COMMAND ${READELF} -Ws ${LIBRARY} OUTPUT_VARIABLE table)
if(table MATCHES "UNIQUE")
  message(FATAL_ERROR "${LIBRARY} has STB_GNU_UNIQUE symbols")
endif()
message(STATUS "exports: ${found}")
