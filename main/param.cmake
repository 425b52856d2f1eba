# The parameter forms of Tavelor: their data, checks and the plan save are
# widget-free (tvr_param_core); the windows come on top of them.

add_library(tvr_param_core STATIC
  param_table.cpp param_table.h
  param_validation.cpp param_validation.h
  param_simple.cpp param_simple.h
  plan_save.cpp plan_save.h)
target_include_directories(tvr_param_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tvr_param_core PUBLIC tvr_plan tvr_platform)

tavelor_test(param_core_test
  SOURCES tests/param_table_test.cpp tests/param_validation_test.cpp tests/plan_save_test.cpp
          tests/param_simple_test.cpp
  LIBS tvr_param_core)

# The windows, shown by the main window.
if(TARGET tvr_tavelor_ui)
  add_library(tvr_param_ui STATIC Unit4.cpp Unit4.h Unit5.cpp Unit5.h)
  set_target_properties(tvr_param_ui PROPERTIES AUTOMOC ON)
  target_link_libraries(tvr_param_ui PUBLIC tvr_param_core tvr_dialogs Qt6::Widgets)
  target_link_libraries(tvr_tavelor_ui PUBLIC tvr_param_ui)

  tavelor_test(param_form_test GUI
    SOURCES tests/gui_main.cpp tests/expert_form_test.cpp tests/simple_form_test.cpp
            tests/param_windows_test.cpp
    LIBS tvr_param_ui tvr_tavelor_ui Qt6::Test)
endif()
