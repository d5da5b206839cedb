# zorvel_test(NAME <name> LABELS <labels...> SOURCES <files...> LIBS <targets...> [ENVIRONMENT <VAR=value>])
# One GoogleTest executable, registered with ctest under the given labels; each test case becomes its
# own ctest entry so failures name the case.
include(GoogleTest)
find_package(GTest REQUIRED)

function(zorvel_test)
  cmake_parse_arguments(ARG "" "NAME;ENVIRONMENT" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${ARG_NAME} PRIVATE
    ZORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZORVEL_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  if(ARG_ENVIRONMENT)
    gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60)
  endif()
  # Discovered tests cannot carry a list of labels (discovery flattens it), so the labels go on the
  # folder: every test of it carries them. Keep one label set per test folder.
  set_property(DIRECTORY APPEND PROPERTY LABELS ${ARG_LABELS})
endfunction()

# For tests that start a GL backend: Mesa's drivers, which SDL loads and unloads, leave allocations the
# leak checker cannot attribute to any module, so leak checking is off there (address and
# undefined-behaviour checks stay on).
set(ZORVEL_GL_TEST_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
