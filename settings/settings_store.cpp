/*
 * Holds one batch of settings between a single read of the file and a single replacement of it.
 * The constructor loads the content and parses it into a document; reads look values up there and
 * decode them, while writes encode values and set them there. Only Close carries the document to
 * the disk, and only when a write was recorded, so a batch of writes has to end with it. What the
 * opening read found out about the file is kept, and later decides whether writes are accepted and
 * which error a failed replacement raises.
 */
#include "settings/settings_store.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "settings/ini_document.h"
#include "settings/settings_file.h"
#include "settings/stored_integer.h"
#include "settings/stored_text.h"

namespace velmora {
namespace {

constexpr std::string_view kDataTypeError = "'%s' のデータ型が不正です";
constexpr std::string_view kKeyCreationError = "キー %s の作成に失敗しました";
constexpr std::string_view kSetValueError = "'%s' の設定に失敗しました";

// Puts subject in place of the first %s. The pattern must hold one: otherwise find gives npos and
// replace throws std::out_of_range instead of returning an error to throw.
SettingsError StoreError(std::string_view pattern, std::string_view subject, std::string reason = {}) {
    std::string message(pattern);
    message.replace(message.find("%s"), 2, subject);
    return SettingsError(message, std::move(reason));
}

// The file named as the user knows it, and where its links lead when they lead elsewhere.
std::string FileNamed(const std::string& filePath) {
    const std::filesystem::path target = SettingsWriteTarget(filePath);
    if (target == std::filesystem::path(filePath)) {
        return filePath + " ";
    }
    return filePath + "（リンク先 " + target.string() + "）";
}

std::string ReadingReason(const std::string& filePath, const std::error_code& error) {
    return "設定ファイル " + filePath + " を読めません: " + error.message();
}

// No space stands before the particle after the file's name, because FileNamed already ends with a
// space or a closing bracket.
std::string WritingReason(const std::string& filePath, const std::error_code& error) {
    return "設定ファイル " + FileNamed(filePath) + "に書き込めません: " + error.message();
}

}  // namespace

struct SettingsStore::Impl {
    std::string filePath;
    // Set by the first write, which makes the folder when it is missing.
    std::optional<std::error_code> folderError;
    // The outcome of the opening read. WriteText goes by its state and error, and Close by whether
    // the file was missing then.
    SettingsFileContent content;
    IniDocument document;
    // The batch's first write, which a failed replacement names.
    struct FirstWrite {
        std::string section;
        std::string name;
    };
    std::optional<FirstWrite> firstWrite;
};

SettingsStore::SettingsStore(std::string filePath) {
    SettingsFileContent content = ReadSettingsFile(filePath);
    IniDocument document(content.text);
    // The braces follow the order of Impl's fields, so a field added or moved there must be
    // matched here. The document is built before this line because content is moved away in it.
    impl_ = std::make_unique<Impl>(Impl{std::move(filePath), {}, std::move(content), std::move(document), {}});
}

SettingsStore::~SettingsStore() = default;

// Nothing is returned only when the document has no such value. A stored empty value comes back as
// empty text, so a text setting the user emptied does not return to its default.
std::optional<std::string> SettingsStore::StoredText(std::string_view section, std::string_view name) const {
    const auto raw = impl_->document.Find(section, name);
    if (!raw) {
        return std::nullopt;
    }
    StoredValue value = DecodeStoredValue(*raw);
    // A typed value without data reads as empty text, like any empty value.
    if (value.typed && !value.text.empty()) {
        throw StoreError(kDataTypeError, name);
    }
    // What follows a NUL is no part of the text: a head or a folder cut there
    // must not carry on into another file's name.
    if (const size_t nul = value.text.find('\0'); nul != std::string::npos) {
        value.text.resize(nul);
    }
    return std::move(value.text);
}

int32_t SettingsStore::Read(const IntegerSetting& setting) const {
    // A missing value becomes empty text, which has no number, so missing, empty and malformed
    // values all end at the same default.
    return ParseStoredInteger(StoredText(setting.section, setting.name).value_or("")).value_or(setting.defaultValue);
}

bool SettingsStore::Read(const FlagSetting& setting) const {
    // The default travels as -1 or 0 through the integer read, so a stored 2 is on, while a stored
    // "true" is no number and gives the default.
    return Read(IntegerSetting{setting.section, setting.name, setting.defaultValue ? -1 : 0}) != 0;
}

std::string SettingsStore::Read(const TextSetting& setting) const {
    std::optional<std::string> stored = StoredText(setting.section, setting.name);
    return stored ? std::move(*stored) : setting.defaultValue();
}

// Checks the folder and then the state of the file before touching the document, so a refused
// write adds nothing to the batch.
void SettingsStore::WriteText(std::string_view section, std::string_view name, const std::string& text) {
    // The folder is tried once for each store; a failure is remembered and raised again by every
    // later write.
    if (!impl_->folderError) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(impl_->filePath).parent_path(), error);
        impl_->folderError = error;
    }
    if (*impl_->folderError) {
        throw StoreError(kKeyCreationError, section,
                         "設定フォルダ " + std::filesystem::path(impl_->filePath).parent_path().string() +
                             " を作れません: " + impl_->folderError->message());
    }
    switch (impl_->content.state) {
    case SettingsFileContent::State::NotAFile:
        throw StoreError(kKeyCreationError, section, WritingReason(impl_->filePath, impl_->content.error));
    case SettingsFileContent::State::Unreadable:
        // Replacing a file that could not be read would lose what it holds.
        throw StoreError(kSetValueError, name, ReadingReason(impl_->filePath, impl_->content.error));
    case SettingsFileContent::State::Missing:
    case SettingsFileContent::State::Read:
        break;
    }
    impl_->document.Set(section, name, EncodeStoredText(text));
    if (!impl_->firstWrite) {
        impl_->firstWrite = Impl::FirstWrite{std::string(section), std::string(name)};
    }
}

void SettingsStore::Write(const IntegerSetting& setting, int32_t value) {
    WriteText(setting.section, setting.name, std::to_string(value));
}

void SettingsStore::Write(const FlagSetting& setting, bool value) {
    WriteText(setting.section, setting.name, value ? "-1" : "0");
}

void SettingsStore::Write(const TextSetting& setting, const std::string& value) {
    WriteText(setting.section, setting.name, value);
}

void SettingsStore::Close() {
    if (!impl_->firstWrite) {
        return;
    }
    // Taking the record out before the replacement ends the batch even if that fails: another
    // Close does nothing until there is a new write.
    const Impl::FirstWrite first = *std::exchange(impl_->firstWrite, std::nullopt);
    if (const std::error_code error = ReplaceSettingsFile(impl_->filePath, impl_->document.Text())) {
        std::string reason = WritingReason(impl_->filePath, error);
        // When the file was missing at opening, the failure is one of creating it and names the
        // section; otherwise it names the first value.
        if (impl_->content.state == SettingsFileContent::State::Missing) {
            throw StoreError(kKeyCreationError, first.section, std::move(reason));
        }
        throw StoreError(kSetValueError, first.name, std::move(reason));
    }
}

}  // namespace velmora
