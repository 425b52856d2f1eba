# The factor map redrawn for a treatment of 3000 forms.
add_executable(bench_factor_map ${CMAKE_CURRENT_LIST_DIR}/factor_map_bench.cpp)
target_link_libraries(bench_factor_map PRIVATE tvr_rirazuz_windows benchmark::benchmark)
