# The concordance of the most frequent form of a large analysis
# (bench/concordance.sh).
add_executable(bench_concordance ${CMAKE_CURRENT_LIST_DIR}/concordance_bench.cpp)
target_link_libraries(bench_concordance PRIVATE tvr_rirazuz_windows benchmark::benchmark Qt6::Test)
