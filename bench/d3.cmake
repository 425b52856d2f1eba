# Tvr_D3 on the class files of a corpus of about 10 MB.
add_executable(bench_d3 ${CMAKE_CURRENT_LIST_DIR}/d3_bench.cpp)
target_link_libraries(bench_d3 PRIVATE tvr_d3 benchmark::benchmark)
