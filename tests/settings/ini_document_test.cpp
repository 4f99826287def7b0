/*
 * Checks IniDocument purely in memory: a text goes in, Find looks values up, Set edits them, and
 * Text gives the whole back for an exact comparison. An edit must touch nothing but the value it
 * names.
 */
#include "settings/ini_document.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr const char* kHandEdited =
    "; Velmora, edited by hand\n"
    "[Startup]\n"
    "Left = 20\n"
    ";Top=99\n"
    "# the top edge\n"
    "Top=30\n"
    "\n"
    "; hotkeys below\n"
    "[setting]\n"
    "Custom=kept\n"
    "not a value line\n"
    "Custom=second\n";

TEST(IniDocumentTest, FindsValuesBySectionAndName) {
    const IniDocument document(kHandEdited);
    EXPECT_EQ(document.Find("Startup", "Left"), "20");
    EXPECT_EQ(document.Find("STARTUP", "top"), "30");
    // Section and value names match whatever their case, and of two lines with one name the first
    // counts: kept, not second.
    EXPECT_EQ(document.Find("Setting", "Custom"), "kept");
    EXPECT_EQ(document.Find("Startup", "Custom"), std::nullopt);
    EXPECT_EQ(document.Find("Setting", "Left"), std::nullopt);
    EXPECT_EQ(document.Find("Other", "Left"), std::nullopt);
}

TEST(IniDocumentTest, EditsKeepEverythingElse) {
    IniDocument document(kHandEdited);
    document.Set("Startup", "Left", "40");
    // A new value follows its section's last value line, so Width lands after Top=30 and ahead of
    // the blank line.
    document.Set("Startup", "Width", "5");
    document.Set("Setting", "FileType", "1");
    document.Set("Setting", "Custom", "");
    document.Set("New", "Value", "x");
    EXPECT_EQ(document.Text(),
              "; Velmora, edited by hand\n"
              "[Startup]\n"
              "Left = 40\n"
              ";Top=99\n"
              "# the top edge\n"
              "Top=30\n"
              "Width=5\n"
              "\n"
              "; hotkeys below\n"
              "[setting]\n"
              "Custom=\n"
              "not a value line\n"
              "Custom=second\n"
              "FileType=1\n"
              "\n"
              "[New]\n"
              "Value=x\n");
}

TEST(IniDocumentTest, KeepsWindowsLineEndsAndAByteOrderMark) {
    IniDocument document("\xEF\xBB\xBF[Startup]\r\nLeft=\r\nTop=1\r\n");
    EXPECT_EQ(document.Find("Startup", "Left"), "");
    document.Set("Startup", "Left", "7");
    document.Set("Startup", "Width", "8");
    // Added lines take the CRLF ends already in the text, and the mark stays in front without
    // hiding the first section's name.
    document.Set("Setting", "FileType", "1");
    EXPECT_EQ(document.Text(),
              "\xEF\xBB\xBF[Startup]\r\nLeft=7\r\nTop=1\r\nWidth=8\r\n\r\n[Setting]\r\nFileType=1\r\n");
}

TEST(IniDocumentTest, AddsSectionsToAnEmptyFile) {
    IniDocument document("");
    document.Set("Startup", "Left", "20");
    document.Set("Setting", "FileType", "0");
    // Startup is no longer the last section here, so Top has to go in above the blank line before
    // [Setting].
    document.Set("Startup", "Top", "20");
    EXPECT_EQ(document.Text(), "[Startup]\nLeft=20\nTop=20\n\n[Setting]\nFileType=0\n");
}

}  // namespace
}  // namespace velmora
