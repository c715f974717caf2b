# cmake -DPROGRAM=<mirvo-oskel> -DHOST_LIBRARY=<libmirvo-calculator-host.so>
#       -DMEDIA_LIBRARY=<libmirvo-media.so> -P CheckStartupLinks.cmake
#
# What the program loads at exec, before its window can show, holds nothing heavy: the web engine and
# what it pulls in (Qt Quick, QML, Positioning), Tesseract and Leptonica come only with the calculator
# host's library, which the program opens after its first picture; Qt Multimedia, Qt TextToSpeech and
# the sound system (PulseAudio) only with the sound and speech library, opened when about to be used;
# nor Qt Network (with Kerberos, the resolver and the proxy library), which the single-instance channel
# no longer needs. Fails naming every such library the program loads at exec, or when a library of ours
# no longer holds them (then this check would prove nothing).

cmake_minimum_required(VERSION 3.25)

set(heavy "libQt6WebEngine[A-Za-z]*\\.so|libQt6Quick[A-Za-z]*\\.so|libQt6Qml[A-Za-z]*\\.so|libQt6Positioning\\.so|libtesseract\\.so|liblept\\.so")
string(APPEND heavy "|libQt6Multimedia\\.so|libQt6TextToSpeech\\.so|libpulse\\.so")

function(loaded_at_exec file pattern out)
  execute_process(COMMAND ldd "${file}" OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${file} failed (${status})")
  endif()
  string(REGEX MATCHALL "(${pattern})" found "${listing}")
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Qt Network is heavy only for the program itself: Qt Multimedia needs it, so the media library brings it.
loaded_at_exec("${PROGRAM}" "${heavy}|libQt6Network\\.so" at_exec)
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
loaded_at_exec("${MEDIA_LIBRARY}" "${heavy}" in_media)
foreach(expected IN ITEMS libQt6Multimedia.so libQt6TextToSpeech.so libpulse.so)
  if(NOT expected IN_LIST in_media)
    message(FATAL_ERROR "${MEDIA_LIBRARY} does not load ${expected}: the names in this check are out of date")
  endif()
endforeach()
list(JOIN in_media ", " media_brought)
message(STATUS "Nothing heavy at exec; the host's library brings ${brought}; the media library ${media_brought}")
