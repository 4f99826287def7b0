# The key settings dialog.
add_library(velmora_key_dialog STATIC
    ${CMAKE_CURRENT_LIST_DIR}/key_settings_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_settings_dialog.h
)
target_link_libraries(velmora_key_dialog PUBLIC velmora_hotkeys velmora_settings velmora_platform_qt Qt6::Widgets)
