# Tvr_A3: the dictionary of reduced forms, over the shared helpers of
# operation A2 (a2.cmake).
add_library(tvr_a3 STATIC ${CMAKE_CURRENT_LIST_DIR}/a3_dicb.cpp)
target_link_libraries(tvr_a3 PUBLIC tvr_a2_common)

tavelor_program(Tvr_A3 ${CMAKE_CURRENT_LIST_DIR}/Tvr_A3.cpp)
target_link_libraries(Tvr_A3 PRIVATE tvr_a3)

if(TAVELOR_TESTS)
  tavelor_test(a3_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/a2_fixture.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/a3_dicb_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/a3_cases_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/a3_report_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/a2_sets_test.cpp
    LIBS tvr_a3 tvr_a22 tvr_a23 tvr_stage_testing)
endif()

# Stage A end to end (Tvr_Debut to Tvr_A3 and Tvr_Fin), run by the stage
# runner in a temporary installation tree with the build's dictionary set.
if(TAVELOR_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/support/install_tree.h)
  tavelor_test(a2_e2e_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/a2_e2e_test.cpp
    LIBS tvr_e2e tvr_a2_common
    TIMEOUT 120)
  add_dependencies(a2_e2e_test Tvr_Debut Tvr_A1 Tvr_A21 Tvr_A22 Tvr_A23 Tvr_A3 Tvr_Fin dictionaries)
endif()

# The same run on the small French sample corpus, its result files checked
# against one another.
if(TAVELOR_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/support/install_tree.h)
  tavelor_test(a3_e2e_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/a3_e2e_test.cpp
    LIBS tvr_e2e tvr_a3
    TIMEOUT 180)
  add_dependencies(a3_e2e_test Tvr_Debut Tvr_A1 Tvr_A21 Tvr_A22 Tvr_A23 Tvr_A3 Tvr_Fin dictionaries)
endif()
