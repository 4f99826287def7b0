/*
 * Runs ReadWindowSettings and WriteWindowSettings against a store file: the defaults when nothing
 * has been written, a full write compared character by character and read back, and a value of the
 * wrong kind.
 */
#include "settings/window_settings.h"

#include <gtest/gtest.h>

#include "platform/program_folder.h"
#include "settings/settings_store.h"
#include "settings_folder.h"

namespace velmora {
namespace {

using WindowSettingsTest = SettingsFolderTest;

TEST_F(WindowSettingsTest, AFirstStartReadsEachSettingsDefault)
{
    const WindowSettings expected{20, 20, ProgramFolder(), "capt_", 3, 0, false, true, false, false, 0};
    EXPECT_EQ(ReadWindowSettings(StoreFile()), expected);
}

TEST_F(WindowSettingsTest, TheElevenValuesAreWrittenInTheClosesOrderAndReadBackAsWritten)
{
    WriteStoreFile("; mine\n[Setting]\nKeyFullScreen=123\n");
    const WindowSettings written{-5, 70000, "/srv/shots/", " head ", 9, -1, true, false, true, true, 3};
    WriteWindowSettings(StoreFile(), written);
    // The comment and the KeyFullScreen line must survive the write, with the new keys following
    // them in the same section. Flags are stored as -1 for true and 0 for false, and the header
    // gets quotes for its outer blanks.
    EXPECT_EQ(StoreFileText(), "; mine\n[Setting]\nKeyFullScreen=123\nSaveFolder=/srv/shots/\n"
                               "FileHeader=\" head \"\nFileSerNum=9\nFileType=-1\nCopyClip=-1\nAfterPreview=0\n"
                               "AfterOpen=-1\nAfterNotify=-1\nPixelFormat=3\n\n[Startup]\nLeft=-5\nTop=70000\n");
    EXPECT_EQ(ReadWindowSettings(StoreFile()), written);
}

TEST_F(WindowSettingsTest, AValueThatIsNoTextStopsTheReadsWithTheStoresError)
{
    // This form decodes as a typed value, so the read must throw and not fall back to the default
    // header.
    WriteStoreFile("[Setting]\nFileHeader=@ByteArray(capt_)\n");
    EXPECT_THROW(ReadWindowSettings(StoreFile()), SettingsError);
}

}  // namespace
}  // namespace velmora
