# The correspondence analysis (Tvr_C3) of a table at its row limit.
add_executable(bench_c3 ${CMAKE_CURRENT_LIST_DIR}/c3_bench.cpp)
target_link_libraries(bench_c3 PRIVATE tvr_c3 benchmark::benchmark)
