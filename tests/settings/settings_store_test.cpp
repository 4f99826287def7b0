#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "settings_folder.h"

namespace velmora {
namespace {

using SettingsStoreTest = SettingsFolderTest;

TEST_F(SettingsStoreTest, FirstStartCreatesAnEmptyStoreAndReadsDefaults) {
    ASSERT_FALSE(std::filesystem::exists(configHome_));
    SettingsStore store;
    EXPECT_TRUE(std::filesystem::is_regular_file(StoreFile()));
    EXPECT_EQ(StoreFileText(), "");

    EXPECT_EQ(store.ReadInteger("Startup", "Left", 20), 20);
    EXPECT_EQ(store.ReadString("Setting", "SaveFolder", "/opt/velmora/"), "/opt/velmora/");
    EXPECT_EQ(store.ReadString("Setting", "FileHeader", "capt_"), "capt_");
    EXPECT_FALSE(store.ReadBool("Setting", "CopyClip", false));
    EXPECT_TRUE(store.ReadBool("Setting", "AfterPreview", true));
    EXPECT_EQ(store.ReadInteger("Setting", "KeyMouseWindow", 123), 123);
}

TEST_F(SettingsStoreTest, OpeningLeavesAnExistingFileAlone) {
    WriteStoreFile("; mine\n[Setting]\nFileType=1\n");
    { SettingsStore store; }
    EXPECT_EQ(StoreFileText(), "; mine\n[Setting]\nFileType=1\n");
}

TEST_F(SettingsStoreTest, FileLivesUnderTheConfigurationFolder) {
    EXPECT_EQ(SettingsStore::FilePath(), StoreFile().string());

    setenv("XDG_CONFIG_HOME", "/somewhere/config/", 1);
    EXPECT_EQ(SettingsStore::FilePath(), "/somewhere/config/Halvane/Velmora.ini");

    const std::string home = (root_ / "home").string();
    setenv("HOME", home.c_str(), 1);
    // Unset, empty and relative values all mean the default folder.
    for (const char* configHome : {"", "relative/config"}) {
        setenv("XDG_CONFIG_HOME", configHome, 1);
        EXPECT_EQ(SettingsStore::FilePath(), home + "/.config/Halvane/Velmora.ini") << configHome;
    }
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsStore::FilePath(), home + "/.config/Halvane/Velmora.ini");
}

TEST_F(SettingsStoreTest, WritesKeepTheFilesPermissionsAndLinks) {
    const auto elsewhere = root_ / "dotfiles" / "velmora.ini";
    std::filesystem::create_directories(elsewhere.parent_path());
    std::ofstream(elsewhere) << "[Setting]\nFileType=1\n";
    std::filesystem::permissions(elsewhere, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_directories(StoreFile().parent_path());
    std::filesystem::create_symlink(elsewhere, StoreFile());

    SettingsStore().WriteInteger("Setting", "FileType", 0);
    EXPECT_TRUE(std::filesystem::is_symlink(StoreFile()));
    EXPECT_EQ(ReadWholeFile(elsewhere), "[Setting]\nFileType=0\n");
    EXPECT_EQ(std::filesystem::status(elsewhere).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(SettingsStoreTest, WritesEveryValueAsTextInItsSection) {
    {
        SettingsStore store;
        store.WriteInteger("Startup", "Left", 20);
        store.WriteInteger("Startup", "Top", -5);
        store.WriteString("Setting", "SaveFolder", "/home/me/写真/");
        store.WriteString("Setting", "FileHeader", " shot ");
        store.WriteBool("Setting", "CopyClip", true);
        store.WriteBool("Setting", "AfterOpen", false);
    }
    EXPECT_EQ(StoreFileText(),
              "[Startup]\n"
              "Left=20\n"
              "Top=-5\n"
              "\n"
              "[Setting]\n"
              "SaveFolder=/home/me/写真/\n"
              "FileHeader=\" shot \"\n"
              "CopyClip=-1\n"
              "AfterOpen=0\n");

    SettingsStore store;
    EXPECT_EQ(store.ReadInteger("Startup", "Top", 20), -5);
    EXPECT_EQ(store.ReadString("Setting", "SaveFolder", ""), "/home/me/写真/");
    EXPECT_EQ(store.ReadString("Setting", "FileHeader", "capt_"), " shot ");
    EXPECT_TRUE(store.ReadBool("Setting", "CopyClip", false));
    EXPECT_FALSE(store.ReadBool("Setting", "AfterOpen", true));
}

TEST_F(SettingsStoreTest, ReadsStoredTextsByTheNumberRule) {
    struct Case {
        const char* line;
        int32_t number;  // read with the default 3
    };
    const Case cases[] = {
        {"FileSerNum=4", 4},        {"FileSerNum=\" 4\"", 4}, {"FileSerNum=\"4 \"", 3},
        {"FileSerNum=four", 3},     {"FileSerNum=$4", 4},     {"FileSerNum=", 3},
        {"FileSerNum=0x10", 16},    {"FileSerNum=-7", -7},    {"FileSerNum=4000000000", 3},
        {"Other=4", 3},
    };
    for (const auto& [line, number] : cases) {
        WriteStoreFile(std::string("[Setting]\n") + line + "\n");
        SettingsStore store;
        EXPECT_EQ(store.ReadInteger("Setting", "FileSerNum", 3), number) << line;
    }
}

TEST_F(SettingsStoreTest, AnyNonZeroFlagIsOnAndIsWrittenBackAsMinusOne) {
    for (const char* flag : {"1", "7", "-1", "$FF"}) {
        WriteStoreFile(std::string("[Setting]\nCopyClip=") + flag + "\n");
        SettingsStore store;
        ASSERT_TRUE(store.ReadBool("Setting", "CopyClip", false)) << flag;
        store.WriteBool("Setting", "CopyClip", store.ReadBool("Setting", "CopyClip", false));
        EXPECT_EQ(StoreFileText(), "[Setting]\nCopyClip=-1\n");
    }
    WriteStoreFile("[Setting]\nAfterPreview=0\n");
    EXPECT_FALSE(SettingsStore().ReadBool("Setting", "AfterPreview", true));
}

TEST_F(SettingsStoreTest, AnEmptyValueIsEmptyTextNotTheDefault) {
    WriteStoreFile("[Setting]\nFileHeader=\nSaveFolder=\"\"\n");
    SettingsStore store;
    EXPECT_EQ(store.ReadString("Setting", "FileHeader", "capt_"), "");
    EXPECT_EQ(store.ReadString("Setting", "SaveFolder", "/opt/"), "");
}

TEST_F(SettingsStoreTest, ATypedValueIsADataTypeError) {
    WriteStoreFile(
        "[Setting]\n"
        "KeyFullScreen=@Variant(\\0\\0\\0\\x3\\0\\0\\0,)\n"
        "KeyActiveWindow=@ByteArray(44)\n"
        "KeyMouseWindow=@ByteArray()\n"
        "ModFullScreen=\"@ByteArray(1)\"\n"
        "ModActiveWindow=44\n");
    SettingsStore store;
    try {
        store.ReadInteger("Setting", "KeyFullScreen", 44);
        FAIL() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_STREQ(error.what(), "'KeyFullScreen' のデータ型が不正です");
    }
    EXPECT_THROW(store.ReadString("Setting", "KeyActiveWindow", ""), SettingsError);
    // Without data the value holds nothing to misread.
    EXPECT_EQ(store.ReadInteger("Setting", "KeyMouseWindow", 123), 123);
    EXPECT_EQ(store.ReadString("Setting", "ModFullScreen", ""), "@ByteArray(1)");
    EXPECT_EQ(store.ReadInteger("Setting", "ModActiveWindow", 1), 44);
}

TEST_F(SettingsStoreTest, EachWriteReachesTheFileAtOnceAndEachReadGoesToIt) {
    SettingsStore writer;
    writer.WriteInteger("Startup", "Left", 300);
    EXPECT_EQ(StoreFileText(), "[Startup]\nLeft=300\n");

    SettingsStore reader;
    EXPECT_EQ(reader.ReadInteger("Startup", "Left", 20), 300);
    WriteStoreFile("[Startup]\nLeft=301\n");
    EXPECT_EQ(reader.ReadInteger("Startup", "Left", 20), 301);
}

TEST_F(SettingsStoreTest, WritesKeepCommentsAndUnknownValues) {
    WriteStoreFile(
        "# my Velmora settings\n"
        "[Setting]\n"
        "; where the shots go\n"
        "SaveFolder=/tmp/\n"
        "Theme=dark\n"
        "\n"
        "[Elsewhere]\n"
        "Left=1\n");
    {
        SettingsStore store;
        store.WriteInteger("Startup", "Left", 20);
        store.WriteString("Setting", "SaveFolder", "/home/me/");
        store.WriteInteger("Setting", "FileType", 1);
    }
    EXPECT_EQ(StoreFileText(),
              "# my Velmora settings\n"
              "[Setting]\n"
              "; where the shots go\n"
              "SaveFolder=/home/me/\n"
              "Theme=dark\n"
              "FileType=1\n"
              "\n"
              "[Elsewhere]\n"
              "Left=1\n"
              "\n"
              "[Startup]\n"
              "Left=20\n");
}

}  // namespace
}  // namespace velmora
