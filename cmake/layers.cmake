# tc_layer(NAME DIR DEPS ... [EXCLUDE file ...]): a static library (a shared one with
# TC_SHARED_LAYERS) of the .cpp files directly in DIR, linked with exactly DEPS. A folder without
# sources is a mistake in the build, not a layer to skip.
#
# tc_game_layer(FOLDER DEPS ...): the game library game_FOLDER of the top-level FOLDER. Its DEPS
# name the game folders it includes (each one's library is linked); the engine layer comes with
# every game library. tc_check_layers() then makes the build fail when a file includes a folder its
# library does not list, so an upward or sideways include cannot slip in.
function(tc_layer name dir)
  cmake_parse_arguments(L "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(ex IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${dir}/${ex})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "layer ${name}: no sources in ${dir}")
  endif()
  if(TC_SHARED_LAYERS)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  set_property(GLOBAL APPEND PROPERTY TC_LAYER_TARGETS ${name})
endfunction()

function(tc_game_layer folder)
  cmake_parse_arguments(L "" "" "DEPS;EXCLUDE" ${ARGN})
  set(libs)
  foreach(d IN LISTS L_DEPS)
    list(APPEND libs game_${d})
  endforeach()
  tc_layer(game_${folder} ${folder} DEPS platform ${libs} EXCLUDE ${L_EXCLUDE})
  set_property(GLOBAL APPEND PROPERTY TC_GAME_FOLDERS ${folder})
  set_property(GLOBAL PROPERTY TC_GAME_DEPS_${folder} ${L_DEPS})
endfunction()

# Writes the table of game folders and what each may include, and adds a build step, run before
# any layer compiles, that checks every source and header of the game folders and of platform/.
function(tc_check_layers)
  get_property(folders GLOBAL PROPERTY TC_GAME_FOLDERS)
  set(table "")
  set(inputs)
  foreach(f IN LISTS folders)
    get_property(deps GLOBAL PROPERTY TC_GAME_DEPS_${f})
    string(REPLACE ";" "," deps_text "${deps}")
    string(APPEND table "${f}=${deps_text}\n")
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${f}/*.cpp ${CMAKE_SOURCE_DIR}/${f}/*.h)
    list(APPEND inputs ${files})
  endforeach()
  file(GLOB_RECURSE platform_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp
       ${CMAKE_SOURCE_DIR}/platform/*.h)
  list(APPEND inputs ${platform_files})
  set(table_file ${CMAKE_BINARY_DIR}/layers.txt)
  file(WRITE ${table_file} "${table}")
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DTABLE=${table_file} -DROOT=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${inputs} ${table_file} ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that every include points down the layers"
    VERBATIM)
  add_custom_target(layer_check ALL DEPENDS ${stamp})
  get_property(targets GLOBAL PROPERTY TC_LAYER_TARGETS)
  foreach(t IN LISTS targets)
    add_dependencies(${t} layer_check)
  endforeach()
endfunction()

# tc_test_folder(DIR): one GoogleTest program of the *_test.cpp files in tests/DIR, linked against
# everything, discovered by CTest.
function(tc_test_folder dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" tname "${dir}")
  set(exe test_${tname})
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE tc_test_common tc_test_main GTest::gmock)
  target_compile_definitions(${exe} PRIVATE
    TC_BINARY_DIR="${CMAKE_BINARY_DIR}" TC_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(TARGET tc_assets)
    add_dependencies(${exe} tc_assets)
  endif()
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
