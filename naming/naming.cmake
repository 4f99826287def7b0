add_library(velmora_naming STATIC ${CMAKE_CURRENT_LIST_DIR}/next_file_name.cpp)
target_link_libraries(velmora_naming PUBLIC velmora_platform)
