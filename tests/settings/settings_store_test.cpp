/*
 * Follows settings from the store to the file and back, comparing the file's whole text and the
 * values read. A SettingsStore takes in the file when it is opened, gathers writes in memory and
 * puts them out at Close; several tests therefore open a second store to see what reached the
 * disk. The fixture gives a configuration path where nothing exists yet, so that a test can plant
 * a file or a link there before opening a store.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "platform/program_folder.h"
#include "settings/settings_location.h"
#include "settings_folder.h"

namespace velmora {
namespace {

using SettingsStoreTest = SettingsFolderTest;

TEST_F(SettingsStoreTest, FirstStartMakesNothingAndReadsDefaults) {
    ASSERT_FALSE(std::filesystem::exists(configHome_));
    const SettingsStore store(StoreFile());
    // SetUp names the configuration folder without making it, so its absence after the open shows
    // that opening creates nothing.
    EXPECT_FALSE(std::filesystem::exists(configHome_));

    EXPECT_EQ(store.Read(settings::Left), 20);
    EXPECT_EQ(store.Read(settings::Top), 20);
    // Compared with ProgramFolder() rather than fixed text, since the answer depends on where the
    // test program lies.
    EXPECT_EQ(store.Read(settings::SaveFolder), ProgramFolder());
    EXPECT_EQ(store.Read(settings::FileHeader), "capt_");
    EXPECT_EQ(store.Read(settings::FileSerNum), 3);
    EXPECT_EQ(store.Read(settings::FileType), 0);
    EXPECT_FALSE(store.Read(settings::CopyClip));
    EXPECT_TRUE(store.Read(settings::AfterPreview));
    EXPECT_FALSE(store.Read(settings::AfterOpen));
    EXPECT_EQ(store.Read(settings::PixelFormat), 0);
    EXPECT_EQ(store.Read(settings::KeyFullScreen), 44);
    EXPECT_EQ(store.Read(settings::KeyActiveWindow), 44);
    EXPECT_EQ(store.Read(settings::KeyMouseWindow), 123);
    EXPECT_EQ(store.Read(settings::ModFullScreen), 0);
    EXPECT_EQ(store.Read(settings::ModActiveWindow), 1);
    EXPECT_EQ(store.Read(settings::ModMouseWindow), 0);
}

TEST_F(SettingsStoreTest, OpeningLeavesAnExistingFileAlone) {
    WriteStoreFile("; mine\n[Setting]\nFileType=1\n");
    { SettingsStore store(StoreFile()); }
    EXPECT_EQ(StoreFileText(), "; mine\n[Setting]\nFileType=1\n");
}

TEST_F(SettingsStoreTest, FileLivesUnderTheConfigurationFolder) {
    EXPECT_EQ(SettingsFileLocation(), StoreFile().string());

    // The slash at the end must not be doubled in the result.
    setenv("XDG_CONFIG_HOME", "/somewhere/config/", 1);
    EXPECT_EQ(SettingsFileLocation(), "/somewhere/config/Halvane/Velmora.ini");

    const std::string home = (root_ / "home").string();
    setenv("HOME", home.c_str(), 1);
    // Unset, empty and relative values all mean the default folder.
    for (const char* configHome : {"", "relative/config"}) {
        setenv("XDG_CONFIG_HOME", configHome, 1);
        EXPECT_EQ(SettingsFileLocation(), home + "/.config/Halvane/Velmora.ini") << configHome;
    }
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFileLocation(), home + "/.config/Halvane/Velmora.ini");
}

TEST_F(SettingsStoreTest, WritesKeepTheFilesPermissionsAndLinks) {
    const auto elsewhere = root_ / "dotfiles" / "velmora.ini";
    std::filesystem::create_directories(elsewhere.parent_path());
    std::ofstream(elsewhere) << "[Setting]\nFileType=1\n";
    std::filesystem::permissions(elsewhere, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_directories(StoreFile().parent_path());
    // A replacement renamed onto the settings path would turn the link into a plain file, and a
    // newly made file need not have the old one's mode. Hence both the link and the target's 0600
    // are checked.
    std::filesystem::create_symlink(elsewhere, StoreFile());

    SettingsStore store(StoreFile());
    store.Write(settings::FileType, 0);
    store.Close();
    EXPECT_TRUE(std::filesystem::is_symlink(StoreFile()));
    EXPECT_EQ(ReadWholeFile(elsewhere), "[Setting]\nFileType=0\n");
    EXPECT_EQ(std::filesystem::status(elsewhere).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(SettingsStoreTest, ALinkToAFileNotMadeYetIsWrittenThrough) {
    // A relative link through a second link, as dotfile managers make them.
    std::filesystem::create_directories(StoreFile().parent_path());
    std::filesystem::create_directories(root_ / "dotfiles");
    // A relative target counts from the folder holding the link: two steps up from config/Halvane
    // is root_, then dotfiles/velmora.ini, which leads on to velmora-real.ini beside it. That file
    // does not exist, so the read gives the default 0 and the write creates it.
    std::filesystem::create_symlink("../../dotfiles/velmora.ini", StoreFile());
    std::filesystem::create_symlink("velmora-real.ini", root_ / "dotfiles" / "velmora.ini");

    {
        SettingsStore store(StoreFile());
        EXPECT_EQ(store.Read(settings::FileType), 0);
        store.Write(settings::FileType, 1);
        store.Close();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(StoreFile()));
    EXPECT_EQ(ReadWholeFile(root_ / "dotfiles" / "velmora-real.ini"), "[Setting]\nFileType=1\n");
    EXPECT_EQ(SettingsStore(StoreFile()).Read(settings::FileType), 1);
}

TEST_F(SettingsStoreTest, WritesEveryValueAsTextInItsSection) {
    {
        SettingsStore store(StoreFile());
        store.Write(settings::Left, 20);
        store.Write(settings::Top, -5);
        store.Write(settings::SaveFolder, "/home/me/写真/");
        // This text has a space at each end and is expected in quotes, while the folder above is
        // stored bare. Of the flags below, true becomes -1 and false 0.
        store.Write(settings::FileHeader, " shot ");
        store.Write(settings::CopyClip, true);
        store.Write(settings::AfterOpen, false);
        store.Close();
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

    const SettingsStore store(StoreFile());
    EXPECT_EQ(store.Read(settings::Top), -5);
    EXPECT_EQ(store.Read(settings::SaveFolder), "/home/me/写真/");
    EXPECT_EQ(store.Read(settings::FileHeader), " shot ");
    EXPECT_TRUE(store.Read(settings::CopyClip));
    EXPECT_FALSE(store.Read(settings::AfterOpen));
}

TEST_F(SettingsStoreTest, TextsThatAreNotUtf8KeepTheirBytes) {
    const std::string latin1Folder = "/home/me/caf\xe9/";
    // The folder holds the raw byte, the header the same byte as an escape inside quotes. Both
    // read as byte E9, and both are written back raw, with the quotes gone.
    WriteStoreFile("[Setting]\nSaveFolder=" + latin1Folder + "\nFileHeader=\"\\xE9t\\xE9_\"\n");
    SettingsStore store(StoreFile());
    EXPECT_EQ(store.Read(settings::SaveFolder), latin1Folder);
    EXPECT_EQ(store.Read(settings::FileHeader), "\xe9t\xe9_");
    store.Write(settings::SaveFolder, store.Read(settings::SaveFolder));
    store.Write(settings::FileHeader, "\xe9t\xe9_");
    store.Close();
    EXPECT_EQ(StoreFileText(), "[Setting]\nSaveFolder=" + latin1Folder + "\nFileHeader=\xe9t\xe9_\n");
}

TEST_F(SettingsStoreTest, ATextEndsAtItsFirstNul) {
    struct Case {
        std::string line;
        std::string head;
    };
    // The second case passes its length, 11 + 4 + 1 + 1 = 17, because a plain literal would end at
    // the NUL inside it. In the last, \x0 lacks its second hex digit and so stays as typed.
    const Case cases[] = {
        {"FileHeader=\"shot\\x00_\"", "shot"},
        {std::string("FileHeader=shot\0_", 17), "shot"},
        {"FileHeader=\"\\x00shot\"", ""},
        {"FileHeader=\"shot\\x0_\"", "shot\\x0_"},
    };
    for (const auto& [line, head] : cases) {
        // An escape takes two hex digits and no more: \x005 is a NUL followed by the digit 5, so
        // the number read is 4.
        WriteStoreFile("[Setting]\n" + line + "\nSaveFolder=\"/tmp/a\\x00/etc/\"\nFileSerNum=\"4\\x005\"\n");
        const SettingsStore store(StoreFile());
        EXPECT_EQ(store.Read(settings::FileHeader), head) << line;
        EXPECT_EQ(store.Read(settings::SaveFolder), "/tmp/a");
        EXPECT_EQ(store.Read(settings::FileSerNum), 4);
    }
}

TEST_F(SettingsStoreTest, ReadsStoredTextsByTheNumberRule) {
    struct Case {
        const char* line;
        int32_t number;  // the default is 3
    };
    // A blank may stand before the number but not after it, $ and 0x mark hex, and what does not
    // fit 32 bits (4000000000 is above 2147483647) counts as no number. Each failure gives the
    // default 3, as does a value that is not there.
    const Case cases[] = {
        {"FileSerNum=4", 4},        {"FileSerNum=\" 4\"", 4}, {"FileSerNum=\"4 \"", 3},
        {"FileSerNum=four", 3},     {"FileSerNum=$4", 4},     {"FileSerNum=", 3},
        {"FileSerNum=0x10", 16},    {"FileSerNum=-7", -7},    {"FileSerNum=4000000000", 3},
        {"Other=4", 3},
    };
    for (const auto& [line, number] : cases) {
        WriteStoreFile(std::string("[Setting]\n") + line + "\n");
        EXPECT_EQ(SettingsStore(StoreFile()).Read(settings::FileSerNum), number) << line;
    }
}

TEST_F(SettingsStoreTest, AnyNonZeroFlagIsOnAndIsWrittenBackAsMinusOne) {
    for (const char* flag : {"1", "7", "-1", "$FF"}) {
        WriteStoreFile(std::string("[Setting]\nCopyClip=") + flag + "\n");
        SettingsStore store(StoreFile());
        ASSERT_TRUE(store.Read(settings::CopyClip)) << flag;
        // Whatever stood in the file, writing the flag back gives -1: $FF reads as 255, thus on,
        // and is stored as -1.
        store.Write(settings::CopyClip, store.Read(settings::CopyClip));
        store.Close();
        EXPECT_EQ(StoreFileText(), "[Setting]\nCopyClip=-1\n");
    }
    // AfterPreview is on by default, so only a stored 0 that is really read can give false.
    WriteStoreFile("[Setting]\nAfterPreview=0\n");
    EXPECT_FALSE(SettingsStore(StoreFile()).Read(settings::AfterPreview));
}

TEST_F(SettingsStoreTest, AnEmptyValueIsEmptyTextNotTheDefault) {
    WriteStoreFile("[Setting]\nFileHeader=\nSaveFolder=\"\"\n");
    const SettingsStore store(StoreFile());
    // An empty text is a value in its own right, unlike an empty number, which gives the default
    // in the number test above.
    EXPECT_EQ(store.Read(settings::FileHeader), "");
    EXPECT_EQ(store.Read(settings::SaveFolder), "");
}

TEST_F(SettingsStoreTest, ATypedValueIsADataTypeError) {
    WriteStoreFile(
        "[Setting]\n"
        "KeyFullScreen=@Variant(\\0\\0\\0\\x3\\0\\0\\0,)\n"
        "KeyActiveWindow=@ByteArray(44)\n"
        "KeyMouseWindow=@ByteArray()\n"
        "FileHeader=\"@ByteArray(1)\"\n"
        "ModActiveWindow=44\n");
    // Opening succeeds with the typed values in the file; the error comes only when one of them is
    // read, so the other settings stay usable.
    const SettingsStore store(StoreFile());
    try {
        store.Read(settings::KeyFullScreen);
        FAIL() << "no error";
    } catch (const SettingsError& error) {
        EXPECT_STREQ(error.what(), "'KeyFullScreen' のデータ型が不正です");
    }
    EXPECT_THROW(store.Read(settings::KeyActiveWindow), SettingsError);
    // Without data the value holds nothing to misread.
    EXPECT_EQ(store.Read(settings::KeyMouseWindow), 123);
    // The quotes make it plain text, though it looks typed.
    EXPECT_EQ(store.Read(settings::FileHeader), "@ByteArray(1)");
    EXPECT_EQ(store.Read(settings::ModActiveWindow), 44);
}

TEST_F(SettingsStoreTest, ABatchReadsTheFileOnceAndWritesItOnceAtClose) {
    WriteStoreFile("[Startup]\nLeft=300\n");
    const SettingsStore reader(StoreFile());
    SettingsStore writer(StoreFile());
    writer.Write(settings::Left, 301);
    writer.Write(settings::Top, 40);
    // Both writes are still in memory here; the file changes only at Close.
    EXPECT_EQ(StoreFileText(), "[Startup]\nLeft=300\n");
    writer.Close();
    EXPECT_EQ(StoreFileText(), "[Startup]\nLeft=301\nTop=40\n");

    // Opened before the change, a store goes on reading what it found then;
    // the next batch sees the change.
    EXPECT_EQ(reader.Read(settings::Left), 300);
    EXPECT_EQ(SettingsStore(StoreFile()).Read(settings::Left), 301);
}

TEST_F(SettingsStoreTest, ABatchCutShortLeavesTheFileAsItWas) {
    WriteStoreFile("[Startup]\nLeft=5\n");
    {
        SettingsStore store(StoreFile());
        store.Write(settings::Left, 6);
        // No Close follows: leaving the block destroys the store, and that must drop both values
        // instead of writing one or both.
        store.Write(settings::Top, 7);
    }
    EXPECT_EQ(StoreFileText(), "[Startup]\nLeft=5\n");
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
        SettingsStore store(StoreFile());
        // Left=1 in [Elsewhere] is a different value, as the section is part of what is looked up,
        // so Left gets a new [Startup] at the end.
        store.Write(settings::Left, 20);
        store.Write(settings::SaveFolder, "/home/me/");
        // FileType goes in after Theme=dark, the last value of [Setting], and before the blank
        // line.
        store.Write(settings::FileType, 1);
        store.Close();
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
