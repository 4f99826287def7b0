add_library(velmora_hotkeys STATIC
    ${CMAKE_CURRENT_LIST_DIR}/key_vocabulary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hotkey_dispatcher.cpp
)
target_link_libraries(velmora_hotkeys PUBLIC velmora_platform)
