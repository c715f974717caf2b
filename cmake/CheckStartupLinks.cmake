# cmake -DPROGRAM=<mirvo-oskel> -DHOST_LIBRARY=<libmirvo-calculator-host.so> -P CheckStartupLinks.cmake
#
# What the program loads at exec, before its window can show, holds nothing heavy: the web engine and
# what it pulls in (Qt Quick, QML, Positioning), Tesseract and Leptonica come only with the calculator
# host's library, which the program opens after its first picture. Fails naming every such library
# the program loads at exec, or when the host's library no longer holds them (then this check would
# prove nothing).

cmake_minimum_required(VERSION 3.25)

set(heavy "libQt6WebEngine[A-Za-z]*\\.so|libQt6Quick[A-Za-z]*\\.so|libQt6Qml[A-Za-z]*\\.so|libQt6Positioning\\.so|libtesseract\\.so|liblept\\.so")

function(loaded_at_exec file out)
  execute_process(COMMAND ldd "${file}" OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${file} failed (${status})")
  endif()
  string(REGEX MATCHALL "(${heavy})" found "${listing}")
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

loaded_at_exec("${PROGRAM}" at_exec)
if(at_exec)
  list(JOIN at_exec ", " report)
  message(FATAL_ERROR "${PROGRAM} loads at exec what only the calculator host's library may: ${report}")
endif()
loaded_at_exec("${HOST_LIBRARY}" in_library)
foreach(expected IN ITEMS libQt6WebEngineCore.so libQt6Quick.so libtesseract.so)
  if(NOT expected IN_LIST in_library)
    message(FATAL_ERROR "${HOST_LIBRARY} does not load ${expected}: the names in this check are out of date")
  endif()
endforeach()
list(JOIN in_library ", " brought)
message(STATUS "Nothing heavy at exec; the host's library brings ${brought}")
