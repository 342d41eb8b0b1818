# A room is a folder of src/: one library, the unit tests that lie beside its code, and its programs.

if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# velmora_room(<name> [USES <room>...] [TESTS_USE <room>...] [TESTS_RUN <program>...])
#
# Every *.cpp below the folder goes into the library, but for main.cpp and *_test.cpp. The tests of
# each folder become one executable named after it: src/foundation/io gives foundation_io_test.
function(velmora_room name)
  cmake_parse_arguments(arg "" "" "USES;TESTS_USE;TESTS_RUN" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  set(tests ${sources})
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "(_test|/main)\\.cpp$")

  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} ${scope} ${arg_USES})

  if(NOT BUILD_TESTING)
    return()
  endif()
  foreach(test IN LISTS tests)
    cmake_path(GET test PARENT_PATH folder)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/src)
    string(REPLACE "/" "_" target "${folder}_test")
    if(NOT TARGET ${target})
      add_executable(${target})
      target_link_libraries(${target} PRIVATE ${name} ${arg_TESTS_USE} GTest::gmock GTest::gtest_main)
      set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/test)
      target_link_libraries(${target} PRIVATE test_paths)
      if(arg_TESTS_RUN)
        add_dependencies(${target} ${arg_TESTS_RUN})
      endif()
      gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                           PROPERTIES TIMEOUT 300)
    endif()
    target_sources(${target} PRIVATE ${test})
  endforeach()
endfunction()

# velmora_program(<name> <main.cpp> <room> [TEXTS <file>... | TEXTS ALL]) links bin/<name>. With TEXTS, the program
# carries the texts of those files of board/texts, or of all of them, as vlm::Program_OwnTexts()
# (foundation/lang/own_texts.h). Every program carries startup.txt anyway.
function(velmora_program name main room)
  cmake_parse_arguments(arg "" "" "TEXTS" ${ARGN})
  if(arg_TEXTS STREQUAL "ALL")
    file(GLOB arg_TEXTS RELATIVE ${PROJECT_SOURCE_DIR}/board/texts CONFIGURE_DEPENDS
         ${PROJECT_SOURCE_DIR}/board/texts/*.txt)
    list(REMOVE_ITEM arg_TEXTS startup.txt)
  endif()
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${room})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  install(TARGETS ${name})
  if(arg_TEXTS)
    velmora_embed_texts(${name} Program_OwnTexts ${arg_TEXTS})
  endif()
endfunction()

# velmora_embed_texts(<target> <function> <file>...) builds the sources of board/texts/<file>... into the target,
# one after the other, as the bytes that vlm::<function>() gives.
function(velmora_embed_texts target function)
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/board/texts/ OUTPUT_VARIABLE inputs)
  list(JOIN inputs "|" joined)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${function}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUTS=${joined} -DOUTPUT=${output} -DFUNCTION=${function}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# Tests learn VLM_SOURCE_DIR and VLM_BIN_DIR from one small object, so that no other object
# depends on where the tree lies.
if(BUILD_TESTING)
  file(CONFIGURE OUTPUT test_paths.cpp CONTENT [[
extern const char* const VLM_SOURCE_DIR = "@PROJECT_SOURCE_DIR@";
extern const char* const VLM_BIN_DIR = "@PROJECT_BINARY_DIR@/bin";
]] @ONLY)
  add_library(test_paths STATIC ${PROJECT_BINARY_DIR}/test_paths.cpp)
endif()
