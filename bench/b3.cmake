# The descending classification on a table at its limits.
add_executable(bench_b3 ${CMAKE_CURRENT_LIST_DIR}/b3_bench.cpp)
target_link_libraries(bench_b3 PRIVATE tvr_b3 benchmark::benchmark)
