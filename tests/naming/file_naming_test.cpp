/*
 * Checks how FileNaming picks the number and name of the next file, against real files in a
 * temporary folder. Each test gets a fresh folder and object from the fixture; Hold() puts files
 * into the folder, the setters and Take() change the state, and Update() has to run before a new
 * result is read. Taking a number moves the start on, and the names already in the folder decide
 * how far the search goes from there.
 */
#include "naming/file_naming.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include <QTemporaryDir>

namespace velmora {
namespace {

class FileNamingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        naming.SetSaveFolder(folder_.path().toStdString());
        naming.SetHead("capt_");
        naming.SetDigits(3);
        naming.SetExtension("BMP");
    }

    void Hold(const std::string& name) const
    {
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // the next Update().
        std::ofstream(folder_.filePath(QString::fromStdString(name)).toStdString()) << "held";
    }

    FileNaming naming;

private:
    QTemporaryDir folder_;
};

TEST_F(FileNamingTest, TheCounterGoesOnFromEachTakenNumberToTheFirstFreeOne)
{
    Hold("capt_001.BMP");
    Hold("capt_002.BMP");
    Hold("capt_005.BMP");
    const struct {
        const char* what;
        void (*change)(FileNaming&);
        int32_t next;
        const char* name;
    } steps[] = {
        {"start", [](FileNaming&) {}, 3, "capt_003.BMP"},
        {"three taken", [](FileNaming& n) { n.Take(3); }, 4, "capt_004.BMP"},
        {"four taken: five is held", [](FileNaming& n) { n.Take(4); }, 6, "capt_006.BMP"},
        {"reset", [](FileNaming& n) { n.SetCounterStart(1); }, 3, "capt_003.BMP"},
        {"other digits hold nothing", [](FileNaming& n) { n.SetDigits(2); }, 1, "capt_01.BMP"},
        {"no digits", [](FileNaming& n) { n.SetDigits(0); }, 1, "capt_1.BMP"},
        {"three digits, another format", [](FileNaming& n) { n.SetDigits(3); n.SetExtension("JPG"); }, 1,
         "capt_001.JPG"},
        {"no format", [](FileNaming& n) { n.SetExtension(""); }, 1, "capt_001."},
        {"BMP, another head", [](FileNaming& n) { n.SetExtension("BMP"); n.SetHead("shot_"); }, 1, "shot_001.BMP"},
        {"the head back, a folder that is not there",
         [](FileNaming& n) { n.SetHead("capt_"); n.SetSaveFolder("/nonexistent/velmora"); }, 1, "capt_001.BMP"},
    };
    // The steps share one object and build on each other, so their order matters: after Take(4)
    // the search starts at 5, finds it held and gives 6, and SetCounterStart(1) then brings it
    // back to 3.
    for (const auto& step : steps) {
        step.change(naming);
        naming.Update();
        EXPECT_EQ(naming.NextFileNumber(), step.next) << step.what;
        EXPECT_EQ(naming.NextName(), step.name) << step.what;
        EXPECT_EQ(naming.Next().names.Name(naming.Next().number), step.name) << step.what;
    }
}

TEST_F(FileNamingTest, TheLargestNumberStaysTheStartOnceTaken)
{
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    naming.Take(kLargest - 1);
    naming.Update();
    EXPECT_EQ(naming.NextFileNumber(), kLargest);
    // One more would overflow int32_t, so the start has to stay where it is.
    naming.Take(kLargest);
    naming.Update();
    EXPECT_EQ(naming.NextFileNumber(), kLargest);
    // Held too: the start stays, and the save says it cannot be made.
    Hold("capt_" + std::to_string(kLargest) + ".BMP");
    naming.Update();
    EXPECT_EQ(naming.NextFileNumber(), kLargest);
}

TEST_F(FileNamingTest, EachUpdateLooksAtTheFolderAgain)
{
    naming.Update();
    Hold("capt_001.BMP");
    // The number found by the last Update() stands until the next one, even though its file now
    // exists.
    EXPECT_EQ(naming.NextFileNumber(), 1);
    naming.Update();
    EXPECT_EQ(naming.NextFileNumber(), 2);
}

}  // namespace
}  // namespace velmora
