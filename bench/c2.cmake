# Tvr_C2 on a class dictionary at its limits (3000 lines, 15 classes).
add_executable(bench_c2 ${CMAKE_CURRENT_LIST_DIR}/c2_bench.cpp)
target_link_libraries(bench_c2 PRIVATE tvr_c2 benchmark::benchmark)
