# The folder chooser of the save-folder button.
add_library(velmora_folder_dialog STATIC
    ${CMAKE_CURRENT_LIST_DIR}/reachable_drives.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_folder_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/save_folder_dialog.h
)
target_link_libraries(velmora_folder_dialog PUBLIC velmora_platform_qt Qt6::Widgets)
