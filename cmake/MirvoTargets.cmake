# Shared settings for every target of the project.

function(mirvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
endfunction()

# mirvo_add_test(LABEL <label> [LIBS <targets>...] [ENVIRONMENT <VAR=value>...] [NAME <name>])
#
# One GoogleTest executable per folder of Tests/: every .cpp of the calling folder is compiled into
# it, and each test case is registered with CTest under the label. Tests of the label "core" also run
# a second time under a C library locale with a decimal comma, because nothing in the core may follow
# the C locale.
function(mirvo_add_test)
  cmake_parse_arguments(ARG "SERIAL" "LABEL;NAME" "LIBS;ENVIRONMENT" ${ARGN})
  # SERIAL: the suite's cases run alone, for those that time a real device (a sound server's stream
  # starving while the other suites load every core).
  set(serial)
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  if(NOT ARG_NAME)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/Tests" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REPLACE "/" "" ARG_NAME "${rel}Tests")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${ARG_NAME} ${sources})
  mirvo_warnings(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} MirvoTestMain)
  if("MirvoApp" IN_LIST ARG_LIBS)
    target_link_libraries(${ARG_NAME} PRIVATE MirvoAppTestSupport)
  endif()
  target_compile_definitions(${ARG_NAME} PRIVATE
    MIRVO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}"
    MIRVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The environment travels as arguments that the shared test main applies before anything runs: a
  # list-valued ENVIRONMENT property keeps only its first entry through test discovery.
  set(env_args)
  foreach(assignment IN ITEMS TZ=America/Sao_Paulo LC_ALL=C.UTF-8 ${ARG_ENVIRONMENT})
    list(APPEND env_args "--mirvo-env=${assignment}")
  endforeach()
  if(ARG_LABEL STREQUAL "core")
    gtest_discover_tests(${ARG_NAME}
      TEST_PREFIX "${ARG_NAME}."
      EXTRA_ARGS ${env_args}
      PROPERTIES LABELS "${ARG_LABEL}"
      DISCOVERY_TIMEOUT 60)
  else()
    # Picture tests (the suite "Pictures", or a case named "Pictures...") write screenshots for a
    # person to look at into the folder MIRVO_SHOTS names: `MIRVO_SHOTS=/tmp/shots ctest -L pictures`.
    gtest_discover_tests(${ARG_NAME}
      TEST_PREFIX "${ARG_NAME}."
      EXTRA_ARGS ${env_args}
      TEST_FILTER "-Pictures.*:*.Pictures*"
      PROPERTIES LABELS "${ARG_LABEL}" ${serial}
      DISCOVERY_TIMEOUT 60)
    gtest_discover_tests(${ARG_NAME}
      TEST_PREFIX "${ARG_NAME}."
      EXTRA_ARGS ${env_args}
      TEST_FILTER "Pictures.*:*.Pictures*"
      PROPERTIES LABELS "pictures"
      DISCOVERY_TIMEOUT 60)
    # The same pictures with the Arabic interface, as the suite's Arabic run would draw them.
    gtest_discover_tests(${ARG_NAME}
      TEST_PREFIX "${ARG_NAME}.ar."
      EXTRA_ARGS ${env_args} --mirvo-env=MIRVO_TEST_ARABIC=1
      TEST_FILTER "Pictures.*:*.Pictures*"
      PROPERTIES LABELS "pictures"
      DISCOVERY_TIMEOUT 60)
  endif()
  if(ARG_LABEL STREQUAL "core")
    gtest_discover_tests(${ARG_NAME}
      TEST_PREFIX "${ARG_NAME}.de_DE."
      EXTRA_ARGS ${env_args} --mirvo-env=MIRVO_TEST_C_LOCALE=de_DE.UTF-8
      PROPERTIES LABELS "${ARG_LABEL}"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
