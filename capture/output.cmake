# What the capture command does with a capture besides the BMP file: the JPEG
# file, the clipboard copy and the preview control.
add_library(velmora_capture_output STATIC
    ${CMAKE_CURRENT_LIST_DIR}/clipboard_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/jpeg_codec.cpp
    ${CMAKE_CURRENT_LIST_DIR}/jpeg_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/preview_geometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/preview_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/preview_image.h
    ${CMAKE_CURRENT_LIST_DIR}/preview_picture.cpp
)
target_include_directories(velmora_capture_output PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(velmora_capture_output PUBLIC velmora_bitmap velmora_platform JPEG::JPEG Qt6::Widgets)
