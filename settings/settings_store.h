#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform_error.h"

namespace velmora {

// A store operation that failed; what() is the text shown to the user.
class SettingsError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The program's persistent settings, an INI file under the user's configuration
// folder. Open one for one batch of reads or writes and let it go at once:
// nothing is cached between batches. Readers supply their default at each read.
class SettingsStore {
public:
    // Opens the store, creating its folder and file when they do not exist yet.
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int32_t ReadInteger(const std::string& section, const std::string& name, int32_t defaultValue);
    std::string ReadString(const std::string& section, const std::string& name, const std::string& defaultValue);
    bool ReadBool(const std::string& section, const std::string& name, bool defaultValue);
    void WriteInteger(const std::string& section, const std::string& name, int32_t value);
    void WriteString(const std::string& section, const std::string& name, const std::string& value);
    void WriteBool(const std::string& section, const std::string& name, bool value);

    // The store's file: $XDG_CONFIG_HOME/Halvane/Velmora.ini.
    static std::string FilePath();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
