# Reading the screen: a full-screen grab into the capture bitmap, against a
# plain copy of the same frame. Needs DISPLAY (the test bench's display will do).
target_sources(velmora_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/bench_grab.cpp)
target_link_libraries(velmora_bench PRIVATE velmora_platform_x11 velmora_bitmap)
