# SPDX-License-Identifier: GPL-3.0-or-later
# Every folder under src/ is one static library made of the .cpp files it holds;
# new files are picked up without editing the build.
# DEPS are what its headers use; PRIVATE_DEPS what only its .cpp files use
# (still linked into every user of a static library, but their headers stay
# out of the users' reach).
function(tessaret_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Test code is compiled without optimisation in every build type (the
# libraries under test keep theirs) and with line tables only; the headers
# nearly every test file parses (GoogleTest, fmt, the standard library) are
# precompiled once per test program, and its files are compiled six to a
# unit: together they take the time the tests need to build to a third.
function(tessaret_test_build_options name)
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0> -g1)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <fmt/format.h> <filesystem> <functional>
    <map> <memory> <optional> <string> <string_view> <vector> ${ARGN})
endfunction()

# One GoogleTest executable per test folder; every .cpp in it is part of it
# (with RECURSE, also those of its subfolders).
# GRABS is a GoogleTest filter naming the tests that only write pictures for a
# person to look at: they get the label "grab", which ./test leaves out and
# tools/grab-windows runs.
# PRECOMPILE lists headers most of its files include, besides GoogleTest and the
# standard ones every test program gets precompiled.
function(tessaret_test_folder name)
  cmake_parse_arguments(ARG "RECURSE" "GRABS" "DEPS;PRECOMPILE" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tessaret_test_support GTest::gtest GTest::gtest_main)
  tessaret_test_build_options(${name} ${ARG_PRECOMPILE})
  set(environment "QT_QPA_PLATFORM=offscreen;TESSARET_SOURCE_DIR=${PROJECT_SOURCE_DIR};TESSARET_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(ARG_GRABS)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${ARG_GRABS}"
      PROPERTIES ENVIRONMENT "${environment}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "${ARG_GRABS}"
      PROPERTIES ENVIRONMENT "${environment}" LABELS grab)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()
