# cmake -DSOURCE_DIR=<Sources> -P CheckIncludes.cmake
#
# Includes run downward only. The application's folders stand in layers, and a file may include its
# own folder and the layers below it, never one above:
#
#     Shell                the program: application object, window, menus, page table, wiring
#     Views                one folder per module page
#     Host, Notes          the calculator page's host; the notes editor's controllers
#     Controls             shared controls and theme
#     Base                 the model, the module list, texts, the scheduler, the page context
#     MirvoCore            no user interface, nothing of the application, no Qt
#
# Fails naming every include that runs upward.

set(rank_Base 1)
set(rank_Controls 2)
set(rank_Host 3)
set(rank_Notes 3)
set(rank_Views 4)
set(rank_Shell 5)

set(violations "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(file IN LISTS files)
  if(NOT file MATCHES "^(MirvoCore|MirvoApp)/")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  if(file MATCHES "^MirvoCore/")
    foreach(line IN LISTS lines)
      if(line MATCHES "\"MirvoApp/" OR line MATCHES "<Q[A-Za-z]*>")
        list(APPEND violations "${file}: ${line}")
      endif()
    endforeach()
    continue()
  endif()
  # MirvoApp/<Folder>/...; main.cpp sits above everything.
  if(NOT file MATCHES "^MirvoApp/([A-Za-z]+)/")
    continue()
  endif()
  set(from "${CMAKE_MATCH_1}")
  if(NOT DEFINED rank_${from})
    list(APPEND violations "${file}: the folder ${from} has no layer (add it to cmake/CheckIncludes.cmake)")
    continue()
  endif()
  foreach(line IN LISTS lines)
    if(line MATCHES "\"MirvoApp/([A-Za-z]+)/")
      set(to "${CMAKE_MATCH_1}")
      if(to STREQUAL from)
        continue()
      endif()
      if(NOT DEFINED rank_${to} OR NOT rank_${to} LESS rank_${from})
        list(APPEND violations "${file}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " report)
  message(FATAL_ERROR "Includes that run upward (Base <- Controls <- Host/Notes <- Views <- Shell):\n  ${report}")
endif()
list(LENGTH files count)
message(STATUS "Every include of ${count} files runs downward")
