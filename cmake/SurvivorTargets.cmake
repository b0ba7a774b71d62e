# Build helpers.
#
# The platform stand-in is a graph of libraries, one per folder (static, or
# shared with SURVIVOR_SHARED_LIBS):
#
#   survivor_library(<target>
#     SOURCES a.cpp b.cpp ...
#     TESTS   a_test.cpp ...          (one GoogleTest binary, <target>_test)
#     DEPS    public libraries
#     PRIVATE_DEPS private libraries
#     TEST_DEPS libraries only the tests link)
#
# The twenty subsystems call each other's services in both directions, so
# they build one library, `game`; each folder adds its sources to it
# and keeps a test binary of its own:
#
#   survivor_subsystem(<folder>
#     FACE    a.h sub/b.h ...         (the headers other folders may include)
#     SOURCES a.cpp ...               (added to `game`)
#     TESTS   a_test.cpp ...          (one GoogleTest binary, game_<folder>_test)
#     DEPS    platform libraries the folder uses (public dependencies of `game`)
#     TEST_DEPS libraries only the tests link)
#
# A folder's face is its part of the one library that the others may see:
# the CTest tests GameFolders.* (cmake/FolderFaces.cmake) fail when a file of
# one folder includes a header of another that is not in that folder's FACE
# list, and when core includes any other game folder.
#
# Test binaries link their library whole, so components and assets registered
# by static registrars in it are present even when no test names them. (A
# shared library is whole already: its registrars run when it is loaded.)

# Precompiled headers (SURVIVOR_PCH): the standard and third-party headers
# that most units include. They are precompiled twice: once by
# survivor_pch_owner for the libraries (the platform's and the game), once by
# survivor_testmain for the test binaries (with GoogleTest); every other
# target of the kind reuses its kind's.
set(SURVIVOR_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <functional> <limits> <map>
  <memory> <optional> <set> <span> <sstream> <string> <string_view> <unordered_map> <utility>
  <vector> <nlohmann/json.hpp>)

#   survivor_precompile(<target> [FROM <target>] [EXTRA <header>...])
function(survivor_precompile target)
  if(NOT SURVIVOR_PCH)
    return()
  endif()
  cmake_parse_arguments(A "" "FROM" "EXTRA" ${ARGN})
  if(A_FROM)
    target_precompile_headers(${target} REUSE_FROM ${A_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${SURVIVOR_PCH_HEADERS} ${A_EXTRA})
  endif()
endfunction()

# The libraries' precompiled header belongs to a target of its own, compiled
# as they are (position-independent when they are shared), that nothing links.
if(SURVIVOR_PCH)
  add_library(survivor_pch_owner OBJECT ${CMAKE_CURRENT_LIST_DIR}/PchOwner.cpp)
  set_target_properties(survivor_pch_owner PROPERTIES POSITION_INDEPENDENT_CODE ${SURVIVOR_SHARED_LIBS})
  survivor_precompile(survivor_pch_owner)
endif()

function(survivor_add_tests target)
  cmake_parse_arguments(A "" "" "TESTS;LINK;WHOLE" ${ARGN})
  add_executable(${target} ${A_TESTS})
  target_link_libraries(${target} PRIVATE ${A_LINK} survivor_testmain)
  survivor_link_whole(${target} ${A_WHOLE})
  target_compile_definitions(${target} PRIVATE SURVIVOR_ASSETS_DIR="${SURVIVOR_ASSETS_DIR}")
  survivor_precompile(${target} FROM survivor_testmain)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

function(survivor_library target)
  cmake_parse_arguments(A "" "" "SOURCES;TESTS;DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  add_library(${target} ${SURVIVOR_LIBRARY_TYPE} ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  survivor_precompile(${target} FROM survivor_pch_owner)
  if(A_TESTS AND SURVIVOR_BUILD_TESTS)
    survivor_add_tests(${target}_test TESTS ${A_TESTS} LINK ${A_TEST_DEPS} WHOLE ${target})
  endif()
endfunction()

function(survivor_subsystem folder)
  cmake_parse_arguments(A "" "" "FACE;SOURCES;TESTS;DEPS;TEST_DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY SURVIVOR_GAME_FOLDERS ${folder})
  set_property(GLOBAL PROPERTY SURVIVOR_FACE_${folder} ${A_FACE})
  target_sources(game PRIVATE ${A_SOURCES})
  if(SURVIVOR_UNITY_BUILD)
    # Batches of a folder's own sources, evenly sized: a unit never mixes
    # two folders, so a change rebuilds one batch of its folder.
    list(LENGTH A_SOURCES count)
    math(EXPR batches "(${count} + ${SURVIVOR_UNITY_BATCH_SIZE} - 1) / ${SURVIVOR_UNITY_BATCH_SIZE}")
    set(index 0)
    foreach(source ${A_SOURCES})
      math(EXPR batch "${index} * ${batches} / ${count}")
      set_source_files_properties(${source} TARGET_DIRECTORY game
        PROPERTIES UNITY_GROUP "${folder}_${batch}")
      math(EXPR index "${index} + 1")
    endforeach()
  endif()
  target_link_libraries(game PUBLIC ${A_DEPS})
  if(A_TESTS AND SURVIVOR_BUILD_TESTS)
    survivor_add_tests(game_${folder}_test TESTS ${A_TESTS} LINK ${A_TEST_DEPS} WHOLE game)
  endif()
endfunction()

# Links libraries whole into a program, for the same reason as above. Raw
# linker flags, not CMake's WHOLE_ARCHIVE feature: a library linked whole here
# may also reach the same link line plainly, through another library.
function(survivor_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE ${lib})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      target_link_options(${target} PRIVATE
        "LINKER:--whole-archive,$<TARGET_FILE:${lib}>,--no-whole-archive")
    else()
      # Kept even where the program names none of its symbols.
      target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
    endif()
  endforeach()
endfunction()
