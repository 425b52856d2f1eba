# The viewer opening a treatment of a large analysis (bench/rirazuz.sh).
add_executable(bench_rirazuz ${CMAKE_CURRENT_LIST_DIR}/rirazuz_bench.cpp)
target_link_libraries(bench_rirazuz PRIVATE tvr_rirazuz_windows benchmark::benchmark)
