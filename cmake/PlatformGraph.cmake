# Writes the link graph of the platform libraries, as configured, to
# platform-graph.txt in the build folder, and registers the CTest tests that
# check it with CheckPlatformGraph.cmake: no platform library links a library
# of the game or the programs, the platform graph has no cycle, and no
# platform file includes a game header.

function(_survivor_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _survivor_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(survivor_check_platform_graph)
  _survivor_targets_below(${PROJECT_SOURCE_DIR} all)
  set(lines "")
  foreach(t ${all})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "LIBRARY$")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(rel MATCHES "^platform(/|$)")
      set(kind platform)
    else()
      set(kind other)
    endif()
    get_target_property(deps ${t} LINK_LIBRARIES)
    get_target_property(ideps ${t} INTERFACE_LINK_LIBRARIES)
    set(edges "")
    foreach(d ${deps} ${ideps})
      if(d MATCHES "NOTFOUND$")
        continue()
      endif()
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" d "${d}")
      # Only the project's own libraries are nodes; imported ones are leaves.
      if(TARGET ${d})
        get_target_property(imported ${d} IMPORTED)
        if(NOT imported)
          list(APPEND edges ${d})
        endif()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES edges)
    list(JOIN edges "," edgeText)
    string(APPEND lines "${kind} ${t} ${edgeText}\n")
  endforeach()
  set(graph ${PROJECT_BINARY_DIR}/platform-graph.txt)
  file(WRITE ${graph} "${lines}")

  set(check ${PROJECT_SOURCE_DIR}/cmake/CheckPlatformGraph.cmake)
  add_test(NAME PlatformGraph.NoCycleNoGameLibraryNoGameHeader
    COMMAND ${CMAKE_COMMAND} -DGRAPH=${graph} -DSOURCES=${PROJECT_SOURCE_DIR}/platform -P ${check})
  # The check itself must catch what it guards against.
  foreach(fixture cycle links-game)
    add_test(NAME PlatformGraph.Catches.${fixture}
      COMMAND ${CMAKE_COMMAND} -DGRAPH=${PROJECT_SOURCE_DIR}/cmake/tests/graph-${fixture}.txt
        -P ${check})
    set_tests_properties(PlatformGraph.Catches.${fixture} PROPERTIES WILL_FAIL TRUE)
  endforeach()
  add_test(NAME PlatformGraph.Catches.game-header
    COMMAND ${CMAKE_COMMAND} -DGRAPH=${PROJECT_SOURCE_DIR}/cmake/tests/graph-clean.txt
      -DSOURCES=${PROJECT_SOURCE_DIR}/cmake/tests/platform-includes-game -P ${check})
  set_tests_properties(PlatformGraph.Catches.game-header PROPERTIES WILL_FAIL TRUE)
  add_test(NAME PlatformGraph.PassesCleanGraph
    COMMAND ${CMAKE_COMMAND} -DGRAPH=${PROJECT_SOURCE_DIR}/cmake/tests/graph-clean.txt -P ${check})
endfunction()
