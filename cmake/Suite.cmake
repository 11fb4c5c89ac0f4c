# Helpers shared by every module's CMakeLists.txt.

if(SUITE_TESTS AND NOT TARGET suite_test_main)
  add_library(suite_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/testmain/TestMain.cpp
              ${CMAKE_CURRENT_LIST_DIR}/testmain/FixtureFiles.cpp ${CMAKE_CURRENT_LIST_DIR}/testmain/TestServers.cpp)
  target_include_directories(suite_test_main PUBLIC ${CMAKE_CURRENT_LIST_DIR}/testmain)
  target_link_libraries(suite_test_main PUBLIC GTest::gtest)
endif()

# suite_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# One GoogleTest executable per module; every test case becomes its own CTest test.
# Tests run with the Qt offscreen platform and a private registry store under the build tree.
function(suite_add_test name)
  if(NOT SUITE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} suite_test_main GTest::gtest GTest::gmock Threads::Threads)
  set(labels ${T_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  # gtest_discover_tests (CMake 3.25) flattens a list-valued ENVIRONMENT property into separate
  # arguments, so only its first variable would arrive; the tests are started through env instead.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "/usr/bin/env;QT_QPA_PLATFORM=offscreen;SUITE_TEST_DATA=${CMAKE_BINARY_DIR}/testdata;SUITE_BIN_DIR=${CMAKE_BINARY_DIR}/bin;SUITE_REGISTRY_DIR=${CMAKE_BINARY_DIR}/testdata/registry-${name}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS "${labels}")
endfunction()

# suite_register_server(<target>)
# Registers an in-process server after every build (regsvr on the built library), so programs run
# from the build tree find its classes through build/<preset>/etc. A SUITE_REGISTRY_DIR set in
# the developer's shell is ignored here: the build always registers into the build tree.
function(suite_register_server target)
  add_dependencies(${target} regsvr)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env --unset=SUITE_REGISTRY_DIR ${SUITE_TOOL_ENV} $<TARGET_FILE:regsvr> -s $<TARGET_FILE:${target}>
    COMMENT "Registering ${target}"
    VERBATIM)
endfunction()
