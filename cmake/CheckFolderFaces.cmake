# cmake -DFACES=folder-faces.txt -DROOT=source-folder -DCHECK=faces|base [-DBASE=core]
#       -P CheckFolderFaces.cmake
#
# FACES holds one line per game folder: "<folder> <header>,<header>,...", the
# headers (paths inside the folder) that files of the other folders may
# include: the folder's face. Every .h and .cpp below ROOT/<folder> is read,
# tests included: a test of one folder reaches another as its code does.
#
# CHECK=faces fails when a file of one folder includes a header of another
# folder that is not in that folder's face, and when a face names a header
# its folder does not have. CHECK=base fails when a file of the folder BASE,
# which every other folder stands on, includes a header of any other folder.
cmake_policy(VERSION 3.25)

if(NOT CHECK MATCHES "^(faces|base)$")
  message(FATAL_ERROR "CHECK must be faces or base, not '${CHECK}'")
endif()
if(CHECK STREQUAL "base" AND NOT BASE)
  message(FATAL_ERROR "CHECK=base needs BASE, the folder the others stand on")
endif()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
file(STRINGS ${FACES} lines)
set(folders "")
foreach(line ${lines})
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 folder)
  list(APPEND folders ${folder})
  set(FACE_${folder} "")
  list(LENGTH fields n)
  if(n GREATER 1)
    list(GET fields 1 faceText)
    string(REPLACE "," ";" FACE_${folder} "${faceText}")
  endif()
endforeach()
if(CHECK STREQUAL "base" AND NOT BASE IN_LIST folders)
  message(FATAL_ERROR "${BASE} is not one of the game folders in ${FACES}")
endif()

set(failed FALSE)

if(CHECK STREQUAL "faces")
  foreach(folder ${folders})
    foreach(header ${FACE_${folder}})
      if(NOT EXISTS ${ROOT}/${folder}/${header})
        message(NOTICE "the face of ${folder} names ${header}, which ${folder} does not have")
        set(failed TRUE)
      endif()
    endforeach()
  endforeach()
endif()

list(JOIN folders "|" alternatives)
set(includePattern "^[ \t]*#[ \t]*include[ \t]*[<\"](${alternatives})/([^\">]+)[\">]")
set(scanned 0)
foreach(folder ${folders})
  if(CHECK STREQUAL "base" AND NOT folder STREQUAL BASE)
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(f ${files})
    math(EXPR scanned "${scanned} + 1")
    file(STRINGS ${ROOT}/${f} includes REGEX "${includePattern}")
    foreach(inc ${includes})
      string(REGEX MATCH "${includePattern}" inc "${inc}")
      set(target ${CMAKE_MATCH_1})
      set(header ${CMAKE_MATCH_2})
      if(target STREQUAL folder)
        continue()
      endif()
      if(CHECK STREQUAL "base")
        message(NOTICE "${f} includes ${target}/${header}: ${folder} includes no other "
          "game folder; give it an interface of its own that ${target} implements")
        set(failed TRUE)
      elseif(NOT header IN_LIST FACE_${target})
        message(NOTICE "${f} includes ${target}/${header}, which is not in the face of "
          "${target} (its FACE list in ${target}/CMakeLists.txt)")
        set(failed TRUE)
      endif()
    endforeach()
  endforeach()
endforeach()

# Each finding is one line of its own (NOTICE, unlike an error, is never
# wrapped), so that it can be found, and the fixtures' tests can match it.
if(failed)
  message(FATAL_ERROR "the game folder check (${CHECK}) failed")
endif()
if(CHECK STREQUAL "faces")
  list(LENGTH folders count)
  message(STATUS "game folders: ${scanned} files of ${count} folders include only other folders' faces")
else()
  message(STATUS "game folders: the ${scanned} files of ${BASE} include no other game folder")
endif()
