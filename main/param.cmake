# The parameter forms of Tavelor: their data, checks and the plan save are
# widget-free (tvr_param_core); the windows come on top of them.

add_library(tvr_param_core STATIC
  param_table.cpp param_table.h
  param_validation.cpp param_validation.h
  plan_save.cpp plan_save.h)
target_include_directories(tvr_param_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tvr_param_core PUBLIC tvr_plan tvr_platform)

tavelor_test(param_core_test
  SOURCES tests/param_table_test.cpp tests/param_validation_test.cpp tests/plan_save_test.cpp
  LIBS tvr_param_core)
