#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace velmora {

// Each test gets a fresh temporary folder as XDG_CONFIG_HOME, and HOME back
// as it found it.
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

private:
    std::string home_;
};

std::string ReadWholeFile(const std::filesystem::path& path);

// Runs `work` in a child process as an ordinary user, for whom permission bits
// count (nobody, when the test runs as root), and returns what it reported.
std::string AsOrdinaryUser(const std::function<std::string()>& work);

}  // namespace velmora
