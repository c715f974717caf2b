# cmake -DPROGRAM=<mirvo-oskel> -DHOST_LIBRARY=<libmirvo-calculator-host.so> -P CheckStartupLinks.cmake
#
# What the program loads at exec, before its window can show, holds nothing heavy: the web engine and
# what it pulls in (Qt Quick, QML, Positioning), Tesseract and Leptonica come only with the calculator
# host's library, which the program opens after its first picture; nor Qt Network (with Kerberos, the
# resolver and the proxy library), which the single-instance channel no longer needs. Fails naming
# every such library the program loads at exec, or when the host's library no longer holds them (then
# this check would prove nothing).

cmake_minimum_required(VERSION 3.25)

set(heavy "libQt6WebEngine[A-Za-z]*\\.so|libQt6Quick[A-Za-z]*\\.so|libQt6Qml[A-Za-z]*\\.so|libQt6Positioning\\.so|libtesseract\\.so|liblept\\.so")

function(loaded_at_exec file pattern out)
  execute_process(COMMAND ldd "${file}" OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${file} failed (${status})")
  endif()
  string(REGEX MATCHALL "(${pattern})" found "${listing}")
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Qt Multimedia needs Qt Network itself, so while the program links Qt Multimedia, Qt Network comes
# with it at exec whatever the program's own code uses. Until Qt Multimedia is gone from the start-up set
# too, what is checked is that the program does not name Qt Network itself (the linker names only the
# libraries the program's code uses); from then on, that Qt Network does not load at exec at all.
execute_process(COMMAND readelf --dynamic "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf --dynamic ${PROGRAM} failed (${status})")
endif()
if(dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[libQt6Network\\.so")
  message(FATAL_ERROR "${PROGRAM} itself needs libQt6Network.so at exec")
endif()
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE program_listing)
set(heavy_for_program "${heavy}")
if(NOT program_listing MATCHES "libQt6Multimedia\\.so")
  string(APPEND heavy_for_program "|libQt6Network\\.so")
endif()

loaded_at_exec("${PROGRAM}" "${heavy_for_program}" at_exec)
if(at_exec)
  list(JOIN at_exec ", " report)
  message(FATAL_ERROR "${PROGRAM} loads at exec what it may only load later: ${report}")
endif()
loaded_at_exec("${HOST_LIBRARY}" "${heavy}" in_library)
foreach(expected IN ITEMS libQt6WebEngineCore.so libQt6Quick.so libtesseract.so)
  if(NOT expected IN_LIST in_library)
    message(FATAL_ERROR "${HOST_LIBRARY} does not load ${expected}: the names in this check are out of date")
  endif()
endforeach()
list(JOIN in_library ", " brought)
message(STATUS "Nothing heavy at exec; the host's library brings ${brought}")
