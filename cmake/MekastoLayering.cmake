# MekastoLayering.cmake - include roots per library and the build-time check of library layering.
#
# Every library's headers are reached as "<prefix>/...", and each library exports exactly one
# include folder: ${CMAKE_BINARY_DIR}/include/<library>, which holds a single link named <prefix>
# that points to the library's source folder. Linking a library therefore makes its own headers
# visible and no other library's.
#
# Include folders still travel along PUBLIC links, so a file could reach a header of a library its
# target does not name. The layering check closes that gap: for every target it reads the quoted
# includes of the target's files and fails the build when one names a library the target does not
# link directly (target_link_libraries). A target's files are its sources, its folder's headers
# (for a library: everything under its source folder; for other targets: the headers under their
# folder unless that folder is a library's) and whatever those reach through relative includes or
# through the target's own prefix. Sub-folders with their own CMakeLists.txt (tests/, fuzz/, bench/,
# tools/) belong to the targets defined there.

set(MEKASTO_LAYERING_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckLayering.cmake)

# mekasto_include_root(<library> <prefix> [<folder>]): makes <folder> (default: the folder of the
# current CMakeLists.txt) the library's only public include root, reached as "<prefix>/...". The
# prefix may have several parts ("platform/tests/support"); an include belongs to the library with
# the longest prefix it starts with.
function(mekasto_include_root library prefix)
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 2)
    set(folder ${ARGV2})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${library})
  get_filename_component(linkParent ${root}/${prefix} DIRECTORY)
  file(MAKE_DIRECTORY ${linkParent})
  file(CREATE_LINK ${folder} ${root}/${prefix} SYMBOLIC RESULT linkResult)
  if(NOT linkResult EQUAL 0)
    message(FATAL_ERROR "Cannot link ${root}/${prefix} to ${folder}: ${linkResult}")
  endif()
  get_target_property(type ${library} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${library} INTERFACE ${root})
  else()
    target_include_directories(${library} PUBLIC ${root})
  endif()
  set_target_properties(${library} PROPERTIES MEKASTO_INCLUDE_PREFIX ${prefix}
    MEKASTO_INCLUDE_SOURCE_DIR ${folder})
  set_property(GLOBAL APPEND PROPERTY MEKASTO_INCLUDE_LIBRARIES ${library})
endfunction()

# The headers under <dir>, leaving out sub-folders that have their own CMakeLists.txt and other
# libraries' include roots (<otherRoots>). The build looks again before it starts and configures
# anew when a header came or went, so that the checks' dependencies never name a file that is gone.
function(mekasto_layering_folder_headers dir otherRoots outVar)
  file(GLOB_RECURSE files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${dir}/*.h)
  file(GLOB_RECURSE nestedLists LIST_DIRECTORIES false ${dir}/*/CMakeLists.txt)
  set(nestedDirs "")
  foreach(nestedList IN LISTS nestedLists)
    get_filename_component(nestedDir ${nestedList} DIRECTORY)
    list(APPEND nestedDirs ${nestedDir})
  endforeach()
  foreach(otherRoot IN LISTS otherRoots)
    cmake_path(IS_PREFIX dir ${otherRoot} inside)
    if(inside AND NOT otherRoot STREQUAL dir)
      list(APPEND nestedDirs ${otherRoot})
    endif()
  endforeach()
  set(kept "")
  foreach(file IN LISTS files)
    set(nested FALSE)
    foreach(nestedDir IN LISTS nestedDirs)
      cmake_path(IS_PREFIX nestedDir ${file} nested)
      if(nested)
        break()
      endif()
    endforeach()
    if(NOT nested)
      list(APPEND kept ${file})
    endif()
  endforeach()
  set(${outVar} ${kept} PARENT_SCOPE)
endfunction()

function(mekasto_layering_collect_targets dir outVar)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    mekasto_layering_collect_targets(${subdir} subTargets)
    list(APPEND targets ${subTargets})
  endforeach()
  set(${outVar} ${targets} PARENT_SCOPE)
endfunction()

# mekasto_check_layering(): adds the layering check of every compiled target; called once at the
# end of the top-level CMakeLists.txt, when all targets and their links are known.
function(mekasto_check_layering)
  get_property(libraries GLOBAL PROPERTY MEKASTO_INCLUDE_LIBRARIES)
  set(prefixes "")
  set(libraryDirs "")
  foreach(library IN LISTS libraries)
    get_target_property(prefix ${library} MEKASTO_INCLUDE_PREFIX)
    get_target_property(libraryDir ${library} MEKASTO_INCLUDE_SOURCE_DIR)
    list(APPEND prefixes ${prefix})
    list(APPEND libraryDirs ${libraryDir})
  endforeach()

  mekasto_layering_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(targetDir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(files "")
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(h|cpp)$" AND NOT source MATCHES "^\\$<")
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${targetDir})
        list(APPEND files ${source})
      endif()
    endforeach()
    # A library's headers are those of its include root; the other targets of that folder
    # (corvane_shared beside corvane) have only their sources.
    if(target IN_LIST libraries)
      get_target_property(rootDir ${target} MEKASTO_INCLUDE_SOURCE_DIR)
      mekasto_layering_folder_headers(${rootDir} "${libraryDirs}" headers)
      list(APPEND files ${headers})
    elseif(NOT targetDir IN_LIST libraryDirs)
      mekasto_layering_folder_headers(${targetDir} "${libraryDirs}" headers)
      list(APPEND files ${headers})
    endif()
    list(REMOVE_DUPLICATES files)
    if(NOT files)
      continue()
    endif()
    get_target_property(linked ${target} LINK_LIBRARIES)
    if(NOT linked)
      set(linked "")
    endif()

    set(work ${CMAKE_BINARY_DIR}/layering)
    file(CONFIGURE OUTPUT ${work}/${target}.cmake CONTENT [[
set(LAYERING_TARGET "@target@")
set(LAYERING_SOURCE_ROOT "@PROJECT_SOURCE_DIR@")
set(LAYERING_FILES "@files@")
set(LAYERING_LINKED "@linked@")
set(LAYERING_LIBRARIES "@libraries@")
set(LAYERING_PREFIXES "@prefixes@")
set(LAYERING_LIBRARY_DIRS "@libraryDirs@")
]] @ONLY)
    add_custom_command(OUTPUT ${work}/${target}.stamp
      COMMAND ${CMAKE_COMMAND} -DLAYERING_CONFIG=${work}/${target}.cmake
              -DLAYERING_STAMP=${work}/${target}.stamp -P ${MEKASTO_LAYERING_SCRIPT}
      DEPENDS ${files} ${work}/${target}.cmake ${MEKASTO_LAYERING_SCRIPT}
      COMMENT "Checking the includes of ${target}"
      VERBATIM)
    add_custom_target(${target}_layering ALL DEPENDS ${work}/${target}.stamp)
    add_dependencies(${target} ${target}_layering)
  endforeach()
endfunction()
