#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/platform_error.h"
#include "settings/stored_settings.h"

namespace velmora {

// A store operation that failed; what() is the text shown to the user.
class SettingsError : public PlatformError {
public:
    // `reason`: which file or folder failed and why, as the system told it;
    // empty where no file is at fault (a typed value).
    explicit SettingsError(const std::string& message, std::string reason = {})
        : PlatformError(message), reason_(std::move(reason))
    {
    }
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// The program's persistent settings, an INI file. Open one for one batch of
// reads or of writes and close it at once: the file is read once when the
// store opens, and a batch of writes replaces it whole when the store closes,
// so that the file holds either all of a batch or none of it. Nothing is kept
// between batches.
class SettingsStore {
public:
    // Opens the store on `filePath` and reads the file once. Reading makes
    // nothing on the disk: a store only read leaves no file or folder behind.
    explicit SettingsStore(std::string filePath);
    // Without Close(), the batch's writes are dropped: a batch cut short by an
    // error leaves the file as it was.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A missing file, section or value gives the setting's default, and so does
    // a text that is not a whole number where a number is read; an empty value
    // is empty text, and a text ends at its first NUL. A typed value (see
    // stored_text.h) raises SettingsError.
    int32_t Read(const IntegerSetting& setting) const;
    bool Read(const FlagSetting& setting) const;
    std::string Read(const TextSetting& setting) const;

    // Adds the value to the batch; the first write makes the file's folder when
    // it is missing. A folder that cannot be made and a file the batch cannot
    // replace (a folder in its place, a file that cannot be read) raise
    // SettingsError here.
    void Write(const IntegerSetting& setting, int32_t value);
    void Write(const FlagSetting& setting, bool value);
    void Write(const TextSetting& setting, const std::string& value);

    // Writes the batch's values to the disk as one replacement of the file; a
    // failure raises SettingsError, naming the batch's first value, and leaves
    // the file as it was.
    void Close();

private:
    std::optional<std::string> StoredText(std::string_view section, std::string_view name) const;
    void WriteText(std::string_view section, std::string_view name, const std::string& text);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
