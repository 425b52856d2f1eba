# Tvr_B1 (dictionary sort, selection of the analysed forms and of the
# u.c.e., table of u.c.e. x reduced forms) and Tvr_B2 (tables of context
# units). Tvr_B2 shares the fast record reading of Tvr_B1's library.
add_library(tvr_b1 STATIC
  b1/records.cpp
  b1/tridicb.cpp
  b1/filter.cpp
  b1/bsort.cpp
  b1/bselec.cpp
  b1/cdd0.cpp
  b1/stage.cpp)
target_include_directories(tvr_b1 PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tvr_b1 PUBLIC tvr_stage)

tavelor_program(Tvr_B1 Tvr_B1.cpp)
target_link_libraries(Tvr_B1 PRIVATE tvr_b1)

add_library(tvr_b2 STATIC b2/cdd2.cpp)
target_include_directories(tvr_b2 PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tvr_b2 PUBLIC tvr_b1)

tavelor_program(Tvr_B2 Tvr_B2.cpp)
target_link_libraries(Tvr_B2 PRIVATE tvr_b2)

tavelor_test(b12_tests
  SOURCES
    tests/b12_fixtures.cpp
    tests/b1_tridicb_test.cpp
    tests/b1_selection_test.cpp
    tests/b1_stage_test.cpp
    tests/b2_test.cpp
  LIBS tvr_b1 tvr_b2 tvr_stage_testing)

# The three programs of step B run one after the other.
tavelor_test(b12_e2e_test
  SOURCES tests/b12_fixtures.cpp tests/b12_e2e_test.cpp
  LIBS tvr_stage_testing
  TIMEOUT 120)
if(TARGET b12_e2e_test)
  add_dependencies(b12_e2e_test Tvr_B1 Tvr_B2 Tvr_B3)
endif()

# Stages A and B run by the stage runner with the French dictionary set.
if(TAVELOR_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/support/install_tree.h)
  tavelor_test(b12_chain_e2e_test
    SOURCES tests/b12_chain_e2e_test.cpp
    LIBS tvr_e2e
    TIMEOUT 180)
  add_dependencies(b12_chain_e2e_test Tvr_Debut Tvr_A1 Tvr_A21 Tvr_A22 Tvr_A23 Tvr_A3 Tvr_B1 Tvr_B2 Tvr_B3
                   Tvr_Fin dictionaries)
endif()
