# Tvr_B3: the descending hierarchical classification of the context units.
add_library(tvr_b3 STATIC
  b3/tables.cpp
  b3/tricases.cpp
  b3/node.cpp
  b3/factor.cpp
  b3/cut.cpp
  b3/exchange.cpp
  b3/items.cpp
  b3/division.cpp
  b3/tree.cpp
  b3/reading.cpp
  b3/stage.cpp
  b3/results.cpp)
target_include_directories(tvr_b3 PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tvr_b3 PUBLIC tvr_stage)

tavelor_test(b3_tests
  SOURCES
    tests/b3_fixtures.cpp
    tests/b3_tricases_test.cpp
    tests/b3_division_test.cpp
    tests/b3_tree_test.cpp
    tests/b3_reading_test.cpp
    tests/b3_stage_test.cpp
  LIBS tvr_b3 tvr_stage_testing)

tavelor_program(Tvr_B3 Tvr_B3.cpp)
target_link_libraries(Tvr_B3 PRIVATE tvr_b3)
