add_library(velmora_launch STATIC
    ${CMAKE_CURRENT_LIST_DIR}/exec_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/associated_exe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_launcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/open_commands.cpp
)
target_link_libraries(velmora_launch PUBLIC velmora_platform velmora_naming)
