#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace velmora {

// Each test gets a fresh temporary folder as XDG_CONFIG_HOME.
class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path StoreFile() const { return configHome_ / "Halvane" / "Velmora.ini"; }
    void WriteStoreFile(const std::string& text) const;
    std::string StoreFileText() const;
    void UseConfigHome(const std::filesystem::path& folder);

    std::filesystem::path root_;
    std::filesystem::path configHome_;
};

std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace velmora
