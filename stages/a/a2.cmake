# Operation A2: Tvr_A21, Tvr_A22, Tvr_A23 over libraries of their routines.

add_library(tvr_a2_common STATIC
  ${CMAKE_CURRENT_LIST_DIR}/a2_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/a2_stop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/a2_files.cpp)
target_link_libraries(tvr_a2_common PUBLIC tvr_stage)
target_include_directories(tvr_a2_common PUBLIC ${CMAKE_CURRENT_LIST_DIR})

add_library(tvr_a21 STATIC ${CMAKE_CURRENT_LIST_DIR}/a21_dictionary.cpp)
target_link_libraries(tvr_a21 PUBLIC tvr_a2_common)

add_library(tvr_a22 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/a22_lookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/a22_verbs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/a22_stage.cpp)
target_link_libraries(tvr_a22 PUBLIC tvr_a2_common)

add_library(tvr_a23 STATIC
  ${CMAKE_CURRENT_LIST_DIR}/a23_reduc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/a23_stage.cpp)
target_link_libraries(tvr_a23 PUBLIC tvr_a2_common)

tavelor_program(Tvr_A21 ${CMAKE_CURRENT_LIST_DIR}/Tvr_A21.cpp)
target_link_libraries(Tvr_A21 PRIVATE tvr_a21)
tavelor_program(Tvr_A22 ${CMAKE_CURRENT_LIST_DIR}/Tvr_A22.cpp)
target_link_libraries(Tvr_A22 PRIVATE tvr_a22)
tavelor_program(Tvr_A23 ${CMAKE_CURRENT_LIST_DIR}/Tvr_A23.cpp)
target_link_libraries(Tvr_A23 PRIVATE tvr_a23)

if(TAVELOR_TESTS)
  tavelor_test(a2_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/tests/a2_fixture.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/a21_dictionary_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/a22_lookup_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/a22_verbs_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/a23_reduc_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/a22_stage_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/a23_stage_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/tests/a2_stage_run_test.cpp
    LIBS tvr_a21 tvr_a22 tvr_a23 tvr_stage_testing)
endif()

