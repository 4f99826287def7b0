# The capture bitmap: reducing a frame to each depth, and writing its BMP file.
target_sources(velmora_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/bench_bitmap.cpp)
target_link_libraries(velmora_bench PRIVATE velmora_bitmap)
