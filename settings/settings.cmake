# The settings store: an INI file under the user's configuration folder.
add_library(velmora_settings STATIC
    ini_document.cpp
    settings_file.cpp
    settings_location.cpp
    settings_store.cpp
    stored_integer.cpp
    stored_text.cpp
)
target_link_libraries(velmora_settings PUBLIC velmora_platform)
