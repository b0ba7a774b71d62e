# One static library per folder, with its GoogleTest binary beside it.
#
#   survivor_library(<target>
#     SOURCES a.cpp b.cpp ...
#     TESTS   a_test.cpp ...          (one GoogleTest binary, <target>_test)
#     DEPS    public libraries
#     PRIVATE_DEPS private libraries)
#
# Tests link their library whole, so components and assets registered by
# static registrars in it are present even when no test names them.
function(survivor_library target)
  cmake_parse_arguments(A "" "" "SOURCES;TESTS;DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  # The subsystems use each other in cycles, which static libraries allow;
  # the linker needs several passes over the longer ones.
  set_property(TARGET ${target} PROPERTY LINK_INTERFACE_MULTIPLICITY 6)
  if(A_TESTS AND SURVIVOR_BUILD_TESTS)
    add_executable(${target}_test ${A_TESTS})
    target_link_libraries(${target}_test PRIVATE ${target} ${A_TEST_DEPS} survivor_testmain)
    survivor_link_whole(${target}_test ${target})
    target_compile_definitions(${target}_test PRIVATE
      SURVIVOR_ASSETS_DIR="${SURVIVOR_ASSETS_DIR}")
    gtest_discover_tests(${target}_test
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
endfunction()

# Links libraries whole into a program, for the same reason as above. Raw
# linker flags, not CMake's WHOLE_ARCHIVE feature: libraries of subsystems
# that use each other may appear again, plainly, in the same link line.
function(survivor_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE ${lib})
    target_link_options(${target} PRIVATE
      "LINKER:--whole-archive,$<TARGET_FILE:${lib}>,--no-whole-archive")
  endforeach()
endfunction()
