# The JPEG file of a capture: encoding it in memory, and the whole save.
target_sources(velmora_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/bench_output.cpp)
target_link_libraries(velmora_bench PRIVATE velmora_capture_output)
