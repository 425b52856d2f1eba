# The run of an analysis, without a window: the Qt-free core (control files,
# stage table, run engine, end of the run, start commands) and its QtCore
# driver for an event loop; the headless driver tavelor-batch.

add_library(tvr_runcore STATIC
  runner/stage_table.cpp
  runner/run_preparation.cpp
  runner/run_end.cpp
  runner/run_engine.cpp
  runner/launch_commands.cpp
  runner/analysis_folder.cpp)
target_include_directories(tvr_runcore PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/runner)
target_link_libraries(tvr_runcore PUBLIC tvr_plan tvr_platform)

if(TARGET Qt6::Core)
  add_library(tvr_runner STATIC runner/stage_runner.cpp runner/stage_runner.h)
  set_target_properties(tvr_runner PROPERTIES AUTOMOC ON)
  target_link_libraries(tvr_runner PUBLIC tvr_runcore Qt6::Core)
endif()

if(TAVELOR_TESTS)
  add_subdirectory(runner/tests)
endif()

# The headless driver: one analysis of a corpus file with the standard plan,
# used by scripts/run --batch, the end-to-end tests and the benchmarks.
add_executable(tavelor-batch batch/tavelor_batch.cpp)
target_link_libraries(tavelor-batch PRIVATE tvr_runcore)
