# The repeated segments view's sorts on 24,000 to 120,000 lines.
add_executable(bench_segments ${CMAKE_CURRENT_LIST_DIR}/segments_bench.cpp)
target_link_libraries(bench_segments PRIVATE tvr_rirazuz_core benchmark::benchmark)
