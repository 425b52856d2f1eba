# The run windows of Tavelor (corpus check offer, launch confirmation,
# progress window), the starts of the viewer and the editor, the cross-sort
# set-up with its help panel and the categorical keys editor; their
# widget-free rules are a library of their own.

add_library(tvr_runui_core STATIC tri_croise.cpp cles_categorielles.cpp lancement.cpp)
target_include_directories(tvr_runui_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tvr_runui_core PUBLIC tvr_plan tvr_platform)

if(TARGET tvr_tavelor_ui AND TARGET tvr_runner)
  target_sources(tvr_tavelor_ui PRIVATE
    Unit3.cpp Unit3.h
    Unit6.cpp Unit6.h
    Unit8.cpp Unit8.h
    Unit9.cpp Unit9.h
    Unit14.cpp Unit14.h
    Unit34.cpp Unit34.h
    demarrages.cpp demarrages.h activation.h)
  target_link_libraries(tvr_tavelor_ui PUBLIC tvr_runui_core tvr_runner)
endif()

if(NOT TAVELOR_TESTS)
  return()
endif()

tavelor_test(runui_rules_test
  SOURCES tests/tri_croise_test.cpp tests/cles_categorielles_test.cpp tests/lancement_test.cpp
  LIBS tvr_runui_core)

if(TARGET tvr_tavelor_ui AND TARGET tvr_runner)
  # Stands in for the viewer and the editor: records its arguments, its
  # working folder and the "init.txt" it finds.
  add_executable(fake_viewer tests/fake_viewer.cpp)

  tavelor_test(runui_window_test GUI TIMEOUT 120
    SOURCES tests/gui_main.cpp tests/runui_window_test.cpp
    LIBS tvr_tavelor_ui tvr_e2e Qt6::Test)
  add_dependencies(runui_window_test fake_viewer)

  tavelor_test(runui_e2e_test GUI TIMEOUT 300
    SOURCES tests/gui_main.cpp tests/runui_e2e_test.cpp
    LIBS tvr_tavelor_ui tvr_e2e Qt6::Test)
  add_dependencies(runui_e2e_test fake_viewer)
endif()
