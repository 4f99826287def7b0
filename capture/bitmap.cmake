# The capture bitmap: colour tables, the reduction of screen pixels to each
# depth, and the BMP file.
add_library(velmora_bitmap STATIC
    ${CMAKE_CURRENT_LIST_DIR}/bmp_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/capture_bitmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/colour_reduction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/colour_tables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_stream.cpp
)
target_include_directories(velmora_bitmap PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(velmora_bitmap PUBLIC velmora_platform)
