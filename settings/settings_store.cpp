#include "settings/settings_store.h"

#include <filesystem>

#include "settings/ini_document.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"
#include "settings/stored_integer.h"
#include "settings/stored_text.h"

namespace velmora {
namespace {

constexpr std::string_view kDataTypeError = "'%s' のデータ型が不正です";
constexpr std::string_view kKeyCreationError = "キー %s の作成に失敗しました";
constexpr std::string_view kSetValueError = "'%s' の設定に失敗しました";

SettingsError StoreError(std::string_view pattern, std::string_view subject) {
    std::string message(pattern);
    message.replace(message.find("%s"), 2, subject);
    return SettingsError(message);
}

}  // namespace

struct SettingsStore::Impl {
    std::string filePath;
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>(Impl{FilePath()})) {
    // Any failure here shows up at the first write; readers get their defaults.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(impl_->filePath).parent_path(), ignored);
    CreateSettingsFileIfMissing(impl_->filePath);
}

SettingsStore::~SettingsStore() = default;

std::string SettingsStore::FilePath() {
    return SettingsFileLocation();
}

std::string SettingsStore::ReadString(const std::string& section, const std::string& name,
                                      const std::string& defaultValue) {
    // Read afresh each time: another instance or the user may have changed the file.
    const SettingsFileContent content = ReadSettingsFile(impl_->filePath);
    const auto raw = IniDocument(content.text).Find(section, name);
    if (!raw) {
        return defaultValue;
    }
    StoredValue value = DecodeStoredValue(*raw);
    // A typed value without data reads as empty text, like any empty value.
    if (value.typed && !value.text.empty()) {
        throw StoreError(kDataTypeError, name);
    }
    return std::move(value.text);
}

int32_t SettingsStore::ReadInteger(const std::string& section, const std::string& name, int32_t defaultValue) {
    return ParseStoredInteger(ReadString(section, name, {})).value_or(defaultValue);
}

bool SettingsStore::ReadBool(const std::string& section, const std::string& name, bool defaultValue) {
    return ReadInteger(section, name, defaultValue ? -1 : 0) != 0;
}

void SettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value) {
    const std::filesystem::path path(impl_->filePath);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        throw StoreError(kKeyCreationError, section);
    }
    const SettingsFileContent content = ReadSettingsFile(impl_->filePath);
    switch (content.state) {
    case SettingsFileContent::State::NotAFile:
        throw StoreError(kKeyCreationError, section);
    case SettingsFileContent::State::Unreadable:
        // Replacing a file that could not be read would lose what it holds.
        throw StoreError(kSetValueError, name);
    case SettingsFileContent::State::Missing:
    case SettingsFileContent::State::Read:
        break;
    }
    IniDocument document(content.text);
    document.Set(section, name, EncodeStoredText(value));
    if (!ReplaceSettingsFile(impl_->filePath, document.Text())) {
        if (content.state == SettingsFileContent::State::Missing) {
            throw StoreError(kKeyCreationError, section);
        }
        throw StoreError(kSetValueError, name);
    }
}

void SettingsStore::WriteInteger(const std::string& section, const std::string& name, int32_t value) {
    WriteString(section, name, std::to_string(value));
}

void SettingsStore::WriteBool(const std::string& section, const std::string& name, bool value) {
    WriteInteger(section, name, value ? -1 : 0);
}

}  // namespace velmora
