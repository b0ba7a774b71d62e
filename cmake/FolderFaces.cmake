# Writes the faces of the game folders, as their survivor_subsystem calls
# declare them, to folder-faces.txt in the build folder, and registers the
# CTest tests that check the includes of the game's sources against them with
# CheckFolderFaces.cmake: a file includes another folder's header only when
# it is in that folder's face, and core, which every other folder stands on,
# includes no other game folder.

function(survivor_check_folder_faces)
  get_property(folders GLOBAL PROPERTY SURVIVOR_GAME_FOLDERS)
  set(lines "")
  foreach(folder ${folders})
    get_property(face GLOBAL PROPERTY SURVIVOR_FACE_${folder})
    list(JOIN face "," faceText)
    string(STRIP "${folder} ${faceText}" line)
    string(APPEND lines "${line}\n")
  endforeach()
  set(faces ${PROJECT_BINARY_DIR}/folder-faces.txt)
  file(WRITE ${faces} "${lines}")

  set(check ${PROJECT_SOURCE_DIR}/cmake/CheckFolderFaces.cmake)
  set(fixtures ${PROJECT_SOURCE_DIR}/cmake/tests)
  add_test(NAME GameFolders.IncludeOnlyEachOthersFaces
    COMMAND ${CMAKE_COMMAND} -DFACES=${faces} -DROOT=${PROJECT_SOURCE_DIR} -DCHECK=faces
      -P ${check})
  add_test(NAME GameFolders.CoreIncludesNoOtherGameFolder
    COMMAND ${CMAKE_COMMAND} -DFACES=${faces} -DROOT=${PROJECT_SOURCE_DIR} -DCHECK=base
      -DBASE=core -P ${check})
  # The checks themselves must catch what they guard against, and for that
  # reason: each fixture's test passes only on the error it plants.
  set(tree ${fixtures}/folders)
  foreach(fixture outside stale)
    add_test(NAME GameFolders.Catches.face-${fixture}
      COMMAND ${CMAKE_COMMAND} -DFACES=${tree}/faces-${fixture}.txt -DROOT=${tree} -DCHECK=faces
        -P ${check})
  endforeach()
  set_tests_properties(GameFolders.Catches.face-outside PROPERTIES PASS_REGULAR_EXPRESSION
    "items/Hud.cpp includes combat/Aiming.h, which is not in the face of combat")
  set_tests_properties(GameFolders.Catches.face-stale PROPERTIES PASS_REGULAR_EXPRESSION
    "the face of combat names Gone.h, which combat does not have")
  set(tree ${fixtures}/folders-core-includes-game)
  add_test(NAME GameFolders.Catches.core-includes-game
    COMMAND ${CMAKE_COMMAND} -DFACES=${tree}/faces.txt -DROOT=${tree} -DCHECK=base -DBASE=core
      -P ${check})
  set_tests_properties(GameFolders.Catches.core-includes-game PROPERTIES PASS_REGULAR_EXPRESSION
    "core/grid/Cell.cpp includes city_survivors/Marker.h: core includes no other game folder")
  foreach(kind faces base)
    add_test(NAME GameFolders.PassesCleanFolders.${kind}
      COMMAND ${CMAKE_COMMAND} -DFACES=${fixtures}/folders/faces-clean.txt
        -DROOT=${fixtures}/folders -DCHECK=${kind} -DBASE=core -P ${check})
  endforeach()
endfunction()
