# Helpers shared by the folders of the build.

# tavelor_program(NAME src...): a program of the installation tree. It is
# built into bin/ and copied into the program folder base/Tvr/Prog.
function(tavelor_program name)
  add_executable(${name} ${ARGN})
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVELOR_PROG_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${name}> ${TAVELOR_PROG_DIR}/
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY TAVELOR_PROGRAMS ${name})
endfunction()

# tavelor_stage_program(NAME src...): a console stage program. A run starts
# some twenty of them one after another, and a dynamically linked C++
# program spends about 5 ms of every start loading and relocating libstdc++
# and libc, against about 2 ms linked statically: a tenth of a second a run.
# The stages need nothing that a static C library lacks (no user lookups,
# character set modules or locales). The sanitizers need the dynamic runtime,
# so a sanitized build links them as usual.
function(tavelor_stage_program name)
  tavelor_program(${name} ${ARGN})
  if(NOT TAVELOR_SANITIZE)
    target_link_options(${name} PRIVATE -static)
  endif()
endfunction()

# tavelor_unity_library(TARGET): compiles a library's sources in batches of
# eight files each (a unity build). The window files spend most of their
# time in the Qt headers they all include; a batch compiles them once for
# eight files, and several batches still keep two or three cores busy.
# The files of a batch share one translation unit: the names of one file's
# unnamed namespace or file-scope `using` must not clash with another's; a
# file that cannot share is marked SKIP_UNITY_BUILD_INCLUSION.
function(tavelor_unity_library name)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
endfunction()

# tavelor_test(NAME SOURCES src... LIBS lib... [GUI] [UNITY] [TIMEOUT s]):
# a GoogleTest binary registered with CTest. Each test gets a timeout, so a
# forgotten dialog fails instead of hanging. GUI tests bring their own main
# (a QApplication, offscreen) and run without leak detection, since Qt's
# plugins keep allocations for the life of the process.
# UNITY compiles the binary's sources as one file (a unity build): the
# headers that every test file includes (GoogleTest, the standard library,
# the stage's own) are compiled once instead of once per file, about a third
# of the processor time. Its files then share one translation unit: the names
# of one file's unnamed namespace must not be those of another's (the build
# fails on a clash); a file that cannot share leaves the binary without UNITY.
# A source file is compiled for one target only: helpers that several test
# binaries share go into a library of their own that each links (as
# tvr_a1_fixture or rirazuz_viewer_testing), never into the SOURCES of each.
# The timeouts given to the tests are what a test needs with a core of its
# own; each is scaled by TAVELOR_TEST_TIMEOUT_SCALE so that a suite run with
# many more jobs than cores (ctest -j16 on two cores makes every test eight
# to twelve times slower) fails only on a test that hangs.
set(TAVELOR_TEST_TIMEOUT_SCALE 3 CACHE STRING "Factor applied to every test's timeout")
function(tavelor_timeout out seconds)
  math(EXPR scaled "${seconds} * ${TAVELOR_TEST_TIMEOUT_SCALE}")
  set(${out} ${scaled} PARENT_SCOPE)
endfunction()

function(tavelor_test name)
  if(NOT TAVELOR_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "GUI;UNITY" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  set(T_COST ${T_TIMEOUT})
  tavelor_timeout(T_TIMEOUT ${T_TIMEOUT})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  if(T_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  set(env "QT_QPA_PLATFORM=offscreen"
          "TAVELOR_PROG_DIR=${TAVELOR_PROG_DIR}"
          "TAVELOR_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
          "TAVELOR_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  if(T_GUI)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  # gtest_discover_tests flattens a list value such as ENVIRONMENT, so the
  # variables are set on the discovered tests once CTest has listed them.
  # Their cost is their timeout: a parallel CTest starts the long whole
  # analyses first, instead of ending on one of them with a core idle.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${env_file}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==] COST ${T_COST})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# tavelor_requires_results(TEST_BINARY): the tests of that binary open the
# real analyses that the CTest fixture analysis_results makes (tests/).
function(tavelor_requires_results name)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_fixture.cmake)
  file(WRITE ${file}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES FIXTURES_REQUIRED analysis_results)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# tavelor_check_single_compilation(): warns of a source file that several
# targets compile (each compilation of it is build time paid again); run once
# every folder has been added.
function(_tavelor_targets_of dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tavelor_targets_of(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(tavelor_check_single_compilation)
  _tavelor_targets_of(${CMAKE_SOURCE_DIR} targets)
  set(seen)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      string(MAKE_C_IDENTIFIER "${path}" key)
      if(DEFINED _tvr_owner_${key})
        message(WARNING "${path} is compiled for both ${_tvr_owner_${key}} and ${target}: "
                        "put it in a library that both link")
      else()
        set(_tvr_owner_${key} ${target})
      endif()
    endforeach()
  endforeach()
endfunction()
