# cmake -DSOURCE_DIR=<Sources> -P CheckIncludes.cmake
#
# Includes run downward only. The folders of the core and of the application stand in layers, and a
# file may include its own folder and the layers below it, never one above or beside it.
#
# The application, over the whole core:
#
#     Shell                the program: application object, window, menus, page table, wiring
#     Views                one folder per module page
#     Host, NoteEditor     the calculator's host; the note editor's controllers
#     Controls             shared controls and theme
#     Base                 the model, the module list, texts, the scheduler, the page context
#
# The core, which includes nothing of the application and no Qt:
#
#     Exchange             units, currencies and their rates, translation, the HTTPS client
#     Store                the database, and the rate tables it keeps for the rate service (RateTable)
#     Notes                notes, pasted text and its tables
#     Dates                calendars, zones, date arithmetic, and the form tables leave in (DataTable)
#     Numbers, QR          Decimal, Num, money and words; the QR symbol and its pictures
#     Text                 Unicode helpers
#
# Run by every build in which a source changed, and by the test IncludesRunDownward. Fails naming every
# include that runs upward or sideways, and every folder without a layer.

set(app_rank_Base 1)
set(app_rank_Controls 2)
set(app_rank_Host 3)
set(app_rank_NoteEditor 3)
set(app_rank_Views 4)
set(app_rank_Shell 5)

set(core_rank_Text 0)
set(core_rank_Numbers 1)
set(core_rank_QR 1)
set(core_rank_Dates 2)
set(core_rank_Notes 3)
set(core_rank_Store 4)
set(core_rank_Exchange 5)

set(violations "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(file IN LISTS files)
  # MirvoCore/<Folder>/... and MirvoApp/<Folder>/...; MirvoApp/main.cpp sits above everything.
  if(file MATCHES "^MirvoCore/([A-Za-z]+)/")
    set(layers core)
    set(own MirvoCore)
  elseif(file MATCHES "^MirvoApp/([A-Za-z]+)/")
    set(layers app)
    set(own MirvoApp)
  else()
    continue()
  endif()
  set(from "${CMAKE_MATCH_1}")
  if(NOT DEFINED ${layers}_rank_${from})
    list(APPEND violations "${file}: the folder ${own}/${from} has no layer (add it to cmake/CheckIncludes.cmake)")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(own STREQUAL "MirvoCore" AND (line MATCHES "\"MirvoApp/" OR line MATCHES "<Q[A-Za-z]*>"))
      list(APPEND violations "${file}: ${line}")
    elseif(line MATCHES "\"${own}/([A-Za-z]+)/")
      set(to "${CMAKE_MATCH_1}")
      if(to STREQUAL from)
        continue()
      endif()
      if(NOT DEFINED ${layers}_rank_${to} OR NOT ${layers}_rank_${to} LESS ${layers}_rank_${from})
        list(APPEND violations "${file}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " report)
  message(FATAL_ERROR "Includes that run upward or sideways (application: Base <- Controls <- Host/NoteEditor <- "
                      "Views <- Shell; core: Text <- Numbers/QR <- Dates <- Notes <- Store <- Exchange):\n  "
                      "${report}")
endif()
list(LENGTH files count)
message(STATUS "Every include of ${count} files runs downward")
