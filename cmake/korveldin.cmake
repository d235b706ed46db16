# Helpers shared by the folders' build files.

# korveldin_test(NAME SOURCES... LIBS ...): one GoogleTest executable under CTest.
# Tests run with the built data directory and the bin folder in their environment,
# and each run with a fresh home of its own (tests/testmain).
function(korveldin_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} korv_testmain)
  target_compile_definitions(${name} PRIVATE
    KORVELDIN_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    KORVELDIN_BUILD_DATA="${KORVELDIN_DATA_DIR}"
    KORVELDIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "LANG=C.UTF-8;KORVELDIN_BIN_DIR=${CMAKE_BINARY_DIR}/bin;KORVELDIN_BUILD_DATA=${KORVELDIN_DATA_DIR}"
    DISCOVERY_TIMEOUT 30)
endfunction()
