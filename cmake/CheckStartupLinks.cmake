# cmake -DPROGRAM=<mirvo-oskel> -DHOST_LIBRARY=<libmirvo-calculator-host.so>
#       -DREADER_LIBRARY=<libmirvo-reader.so> -DMEDIA_LIBRARY=<libmirvo-media.so>
#       -DHTTP_LIBRARY=<libmirvo-http.so> -DQR_LIBRARY=<libmirvo-qr.so> -P CheckStartupLinks.cmake
#
# What the program loads at exec, before its window can show, holds nothing heavy: the web engine and
# what it pulls in (Qt Quick, QML, Positioning) come only with the calculator host's library, which the
# program opens after its first picture; Tesseract, Leptonica and the picture and archive libraries they
# pull in only with the reader's library, which the program opens on the first reading, and never with
# the host's library (OpenMP's libgomp is not among them: Qt Core brings it, through libb2); Qt
# Multimedia, Qt TextToSpeech and the sound system (PulseAudio) only with the sound and speech library,
# opened when about to be used; libcurl only with the HTTPS client's library, opened at the first
# request; Cairo and libqrencode only with the QR pictures' library, opened when a code is first drawn;
# nor Qt Network (with Kerberos, the resolver and the proxy library), which
# the single-instance channel no longer needs. Fails naming every such library loaded where it must not
# be, or when a library of ours no longer brings them (then this check would prove nothing).

cmake_minimum_required(VERSION 3.25)

set(recognition "libtesseract\\.so|liblept\\.so|libtiff\\.so|libgif\\.so|libLerc\\.so|libjbig\\.so|libarchive\\.so")
set(heavy "libQt6WebEngine[A-Za-z]*\\.so|libQt6Quick[A-Za-z]*\\.so|libQt6Qml[A-Za-z]*\\.so|libQt6Positioning\\.so|${recognition}")
string(APPEND heavy "|libQt6Multimedia\\.so|libQt6TextToSpeech\\.so|libpulse\\.so")
string(APPEND heavy "|libcurl[A-Za-z-]*\\.so|libcairo\\.so|libqrencode\\.so")

function(loaded file pattern out)
  execute_process(COMMAND ldd "${file}" OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${file} failed (${status})")
  endif()
  string(REGEX MATCHALL "(${pattern})" found "${listing}")
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(expect file names found)
  foreach(expected IN LISTS names)
    if(NOT expected IN_LIST found)
      message(FATAL_ERROR "${file} does not load ${expected}: the names in this check are out of date")
    endif()
  endforeach()
endfunction()

# Qt Network is heavy only for the program itself: Qt Multimedia needs it, so the media library brings it.
loaded("${PROGRAM}" "${heavy}|libQt6Network\\.so" at_exec)
if(at_exec)
  list(JOIN at_exec ", " report)
  message(FATAL_ERROR "${PROGRAM} loads at exec what it may only load later: ${report}")
endif()

loaded("${HOST_LIBRARY}" "${recognition}" host_reads)
if(host_reads)
  list(JOIN host_reads ", " report)
  message(FATAL_ERROR "${HOST_LIBRARY} loads what only the reader's library may: ${report}")
endif()

loaded("${HOST_LIBRARY}" "${heavy}" in_host)
expect("${HOST_LIBRARY}" "libQt6WebEngineCore.so;libQt6Quick.so" "${in_host}")
loaded("${READER_LIBRARY}" "${heavy}" in_reader)
expect("${READER_LIBRARY}" "libtesseract.so;liblept.so;libtiff.so;libarchive.so" "${in_reader}")
loaded("${MEDIA_LIBRARY}" "${heavy}" in_media)
expect("${MEDIA_LIBRARY}" "libQt6Multimedia.so;libQt6TextToSpeech.so;libpulse.so" "${in_media}")
loaded("${HTTP_LIBRARY}" "${heavy}" in_http)
# libcurl's TLS flavour (libcurl-gnutls.so, …) is libcurl all the same.
list(TRANSFORM in_http REPLACE "^libcurl-[A-Za-z]+\\.so$" "libcurl.so")
expect("${HTTP_LIBRARY}" "libcurl.so" "${in_http}")
loaded("${QR_LIBRARY}" "${heavy}" in_qr)
expect("${QR_LIBRARY}" "libcairo.so;libqrencode.so" "${in_qr}")
list(JOIN in_host ", " host_brings)
list(JOIN in_reader ", " reader_brings)
list(JOIN in_media ", " media_brings)
list(JOIN in_http ", " http_brings)
list(JOIN in_qr ", " qr_brings)
message(STATUS "Nothing heavy at exec; the host's library brings ${host_brings}; the reader's ${reader_brings}; the media library ${media_brings}; the HTTPS client's ${http_brings}; the QR pictures' ${qr_brings}")
