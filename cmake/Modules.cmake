# One static library per module folder: engine/<m> -> engine_<m>, game/<s> -> game_<s>.
set(BRELLOW_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# brellow_module(<target> [DEPS libs...] [SOURCES extra...])
# Collects the folder's *.cpp (recursively for nested subsystem folders) into a static library.
function(brellow_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND srcs ${ARG_SOURCES})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_options(${target} PRIVATE ${BRELLOW_WARNINGS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# brellow_game_module(<target> [DEPS ...]): a game subsystem library. game/CMakeLists.txt
# links it to the subsystems below it once all are known (BRELLOW_GAME_LAYERS).
function(brellow_game_module target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Nested subsystem folders (items/weapons) are modules of their own.
  foreach(f ${srcs})
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${f})
    if(rel MATCHES "/")
      get_filename_component(sub ${rel} DIRECTORY)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
        list(REMOVE_ITEM srcs ${f})
      endif()
    endif()
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "// ${target} has no sources yet.\n")
    set(srcs ${stub})
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${BRELLOW_ENGINE_MODULES} ${ARG_DEPS})
  target_compile_options(${target} PRIVATE ${BRELLOW_WARNINGS})
  set_property(GLOBAL APPEND PROPERTY BRELLOW_GAME_MODULES ${target})
  set_property(TARGET ${target} PROPERTY BRELLOW_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# Adds every direct sub-folder that holds a CMakeLists.txt, so a new module needs no edit here.
function(brellow_add_subfolders)
  file(GLOB lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list ${lists})
    get_filename_component(child ${list} DIRECTORY)
    add_subdirectory(${child})
  endforeach()
endfunction()

# brellow_test(<name> DEPS libs... [LABELS labels...]): one GoogleTest program from the folder's
# *.cpp, registered with CTest; its tests carry the labels, by which a run can pick or leave them.
function(brellow_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  set(labels)
  if(ARG_LABELS)
    set(labels LABELS ${ARG_LABELS})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_options(${name} PRIVATE ${BRELLOW_WARNINGS})
  include(GoogleTest)
  # The software GL driver starts a drawing thread per core in every test process; with the
  # tests already run side by side, two each keep the machine from drowning in threads.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=2" ${labels})
endfunction()
