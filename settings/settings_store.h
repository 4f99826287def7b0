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

    // A missing file, section or value gives the default, and so does a text
    // that is not a whole number where a number is read; an empty value is
    // empty text. A typed value (see stored_text.h) raises SettingsError.
    int32_t ReadInteger(const std::string& section, const std::string& name, int32_t defaultValue);
    std::string ReadString(const std::string& section, const std::string& name, const std::string& defaultValue);
    // Any number but 0 is on.
    bool ReadBool(const std::string& section, const std::string& name, bool defaultValue);

    // Each write reaches the disk before it returns, replacing the file whole,
    // so that a failure leaves the file as the previous write left it. A failure
    // raises SettingsError.
    void WriteInteger(const std::string& section, const std::string& name, int32_t value);
    void WriteString(const std::string& section, const std::string& name, const std::string& value);
    // On is written as -1, off as 0.
    void WriteBool(const std::string& section, const std::string& name, bool value);

    // The store's file: $XDG_CONFIG_HOME/Halvane/Velmora.ini, or
    // ~/.config/Halvane/Velmora.ini when that variable is unset, empty or relative.
    static std::string FilePath();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
