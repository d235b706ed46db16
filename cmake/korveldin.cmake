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

# korveldin_bench(NAME SOURCES... LIBS ... [DEPENDS ...]): one Google Benchmark executable
# in bench/, built with the rest and never run by ctest; nothing without the library.
function(korveldin_bench name)
  if(NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE
    KORVELDIN_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    KORVELDIN_BUILD_DATA="${KORVELDIN_DATA_DIR}")
  if(B_DEPENDS)
    add_dependencies(${name} ${B_DEPENDS})
  endif()
endfunction()
