# Record I/O against a hand-written fixed-column reader and writer.
add_executable(recio_bench ${CMAKE_CURRENT_LIST_DIR}/recio_bench.cpp)
target_link_libraries(recio_bench PRIVATE tvr_recio benchmark::benchmark benchmark::benchmark_main)
