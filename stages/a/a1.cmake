# Tvr_A1: corpus reading, calibrated segments ("A0_STC") and coded segments
# ("A1_STC"). The routines form a library so that the tests call them
# in-process.
set(A1_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(tvr_a1 STATIC
  ${A1_DIR}/a1_char_tables.cpp
  ${A1_DIR}/a1_corpus_reading.cpp
  ${A1_DIR}/a1_fragments.cpp
  ${A1_DIR}/a1_calibrated_segments.cpp
  ${A1_DIR}/a1_second_pass.cpp)
target_link_libraries(tvr_a1 PUBLIC tvr_stage)

tavelor_program(Tvr_A1 ${A1_DIR}/Tvr_A1.cpp)
target_link_libraries(Tvr_A1 PRIVATE tvr_a1)

tavelor_test(a1_tests
  SOURCES
    ${A1_DIR}/tests/a1_fixture.cpp
    ${A1_DIR}/tests/a1_char_tables_test.cpp
    ${A1_DIR}/tests/a1_first_pass_test.cpp
    ${A1_DIR}/tests/a1_segments_test.cpp
    ${A1_DIR}/tests/a1_second_pass_test.cpp
    ${A1_DIR}/tests/a1_stage_test.cpp
  LIBS tvr_a1 tvr_stage_testing)

# The stage in a run: Tvr_Debut, Tvr_A1 and Tvr_Fin started by the runner in
# a temporary installation tree (the tree support comes with the tests of
# the runner).
if(TAVELOR_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/support/install_tree.h)
  tavelor_test(a1_e2e_test
    SOURCES ${A1_DIR}/tests/a1_fixture.cpp ${A1_DIR}/tests/a1_e2e_test.cpp
    LIBS tvr_a1 tvr_stage_testing tvr_e2e
    TIMEOUT 120)
  add_dependencies(a1_e2e_test Tvr_Debut Tvr_A1 Tvr_Fin)
endif()
