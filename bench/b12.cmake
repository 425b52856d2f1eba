# Tvr_B1 and Tvr_B2 on the stage A files of a generated corpus of 10 MB.
add_executable(bench_b12 ${CMAKE_CURRENT_LIST_DIR}/b12_bench.cpp)
target_link_libraries(bench_b12 PRIVATE tvr_b2 benchmark::benchmark)
