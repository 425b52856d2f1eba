# The windowed main program Tavelor: the widget-free rules (corpus texts, the
# list of plans, the dictionary languages), the message and file-dialog
# service that every window uses, and the windows.

if(NOT TARGET Qt6::Widgets)
  message(STATUS "Qt 6 Widgets not found: Tavelor is not built")
  return()
endif()

# Message boxes and file dialogs, injectable so that tests answer them.
# Shared by the windows of every program.
add_library(tvr_dialogs STATIC dialog_service.cpp dialog_service.h)
target_include_directories(tvr_dialogs PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tvr_dialogs PUBLIC Qt6::Widgets)

add_library(tvr_tavelor_core STATIC
  corpus_info.cpp plan_list.cpp dictionaries.cpp folders.cpp)
target_include_directories(tvr_tavelor_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tvr_tavelor_core PUBLIC tvr_plan tvr_platform Qt6::Core)

add_library(tvr_tavelor_ui STATIC
  Unit1.cpp Unit1.h Unit1_links.cpp
  Unit7.cpp Unit7.h
  Unit11.cpp Unit11.h
  Unit12.cpp Unit12.h
  U2.cpp U2.h
  fenetres.cpp fenetres.h
  pictures/tavelor.qrc)
set_target_properties(tvr_tavelor_ui PROPERTIES AUTOMOC ON AUTORCC ON)
target_link_libraries(tvr_tavelor_ui PUBLIC tvr_tavelor_core tvr_dialogs Qt6::Widgets)

tavelor_program(Tavelor Tavelor.cpp)
target_link_libraries(Tavelor PRIVATE tvr_tavelor_ui)

# Draws the pictures of pictures/; built and run by hand only.
add_executable(make_pictures EXCLUDE_FROM_ALL pictures/make_pictures.cpp)
target_link_libraries(make_pictures PRIVATE Qt6::Gui)
