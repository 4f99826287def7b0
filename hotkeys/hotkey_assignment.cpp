/*
 * Moves the hotkeys between the settings file and an array, with one table pairing each slot with
 * its two settings. Reading and writing walk that table in the same order.
 */
#include "hotkeys/hotkey_assignment.h"

#include "settings/settings_store.h"

namespace velmora {
namespace {

struct StoredHotkey {
    const IntegerSetting& key;
    const IntegerSetting& modifier;
};

// A row's position is its index in HotkeyAssignments, so reordering rows would give a hotkey
// another one's settings.
const std::array<StoredHotkey, std::tuple_size_v<HotkeyAssignments>> kStoredHotkeys{{
    {settings::KeyFullScreen, settings::ModFullScreen},
    {settings::KeyActiveWindow, settings::ModActiveWindow},
    {settings::KeyMouseWindow, settings::ModMouseWindow},
    {settings::KeyRegion, settings::ModRegion},
}};

}  // namespace

HotkeyAssignments ReadHotkeyAssignments(const std::string& settingsFile)
{
    HotkeyAssignments assignments;
    const SettingsStore store(settingsFile);
    for (size_t i = 0; i < kStoredHotkeys.size(); ++i) {
        assignments[i].key = store.Read(kStoredHotkeys[i].key);
    }
    // A second loop, not one shared with the keys, because the batch order wants every key before
    // the first modifier.
    for (size_t i = 0; i < kStoredHotkeys.size(); ++i) {
        assignments[i].modifier = store.Read(kStoredHotkeys[i].modifier);
    }
    return assignments;
}

void WriteHotkeyAssignments(const std::string& settingsFile, const HotkeyAssignments& assignments)
{
    SettingsStore store(settingsFile);
    for (size_t i = 0; i < kStoredHotkeys.size(); ++i) {
        store.Write(kStoredHotkeys[i].key, assignments[i].key);
    }
    for (size_t i = 0; i < kStoredHotkeys.size(); ++i) {
        store.Write(kStoredHotkeys[i].modifier, assignments[i].modifier);
    }
    store.Close();
}

}  // namespace velmora
