/*
 * Follows a KWin screenshot through its stages: a reply map becomes a picture layout, raw bytes
 * become 32-bit screen pixels, and a buffer is filled from a pipe. The first two stages run on
 * hand-built maps and byte arrays, so they need no compositor. The reading stage uses a real pipe
 * whose two ends are held by the fixture, and each test there drives the reader to a different
 * outcome by what it does with the writing end or the descriptor.
 */
#include "platform/kwin/kwin_screenshots.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_descriptor.h"
#include "platform/kwin/pipe_reading.h"
#include "platform/platform_error.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// The sizes and the format go in as uint variants, so a test that needs another type or a key left
// out has to build its map by hand.
QVariantMap Reply(const char* type, uint width, uint height, uint stride, uint format)
{
    return {{"type", type}, {"width", width}, {"height", height}, {"stride", stride}, {"format", format}};
}

TEST(RawPicture, IsReadFromTheReply)
{
    // As KWin 5.27 answers for the workspace: premultiplied ARGB.
    const RawPicture picture = RawPictureOf(Reply("raw", 1920, 1080, 7680, QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(picture.width, 1920);
    EXPECT_EQ(picture.height, 1080);
    EXPECT_EQ(picture.stride, 7680);
    EXPECT_EQ(picture.format, QImage::Format_ARGB32_Premultiplied);
    // Size counts whole rows, stride times height, here 8294400 bytes. With padded rows that is
    // more than the pixels alone take.
    EXPECT_EQ(picture.Size(), 7680u * 1080u);
    // A three-byte format with rows padded.
    EXPECT_EQ(RawPictureOf(Reply("raw", 3, 2, 12, QImage::Format_RGB888)).Size(), 24u);
}

TEST(RawPicture, RefusesWhatItCannotRead)
{
    // Each entry spoils one thing in an otherwise readable reply. Four RGB32 pixels need 16 bytes,
    // so a stride of 15 is too short. The huge picture has a fitting stride, and only its total of
    // 40000000000 bytes, beyond 32 bits, rules it out. The last two lack the stride and give a
    // width that is no number.
    const QVariantMap refused[] = {
        Reply("png", 4, 4, 16, QImage::Format_RGB32),
        Reply("raw", 0, 4, 16, QImage::Format_RGB32),
        Reply("raw", 4, 0, 16, QImage::Format_RGB32),
        // Rows shorter than their pixels.
        Reply("raw", 4, 4, 15, QImage::Format_RGB32),
        Reply("raw", 4, 4, 16, QImage::Format_Invalid),
        Reply("raw", 4, 4, 16, QImage::NImageFormats),
        // More than any screen holds.
        Reply("raw", 100000, 100000, 400000, QImage::Format_RGB32),
        {{"type", "raw"}, {"width", 4u}, {"height", 4u}, {"format", uint(QImage::Format_RGB32)}},
        {{"type", "raw"}, {"width", "wide"}, {"height", 4u}, {"stride", 16u}, {"format", uint(QImage::Format_RGB32)}},
    };
    for (const QVariantMap& reply : refused) {
        EXPECT_THROW(RawPictureOf(reply), PlatformError) << QVariant(reply).toString().toStdString();
    }
}

TEST(ScreenPixels, AreTheBytesThemselvesForScreenWordsAndConvertedOtherwise)
{
    // Holds the pixels whenever a conversion is needed. The returned image only points into it, so
    // it has to outlive that image.
    QImage converted;
    // Two rows of 16 bytes: three pixels take 12 and the other 4 are padding.
    const std::vector<uint8_t> words(16 * 2, 0x7F);
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        const ScreenImage image = ScreenPixelsOf({3, 2, 16, format}, words.data(), converted);
        // Equal pointers, not merely equal bytes, show that nothing was copied.
        EXPECT_EQ(image.pixels, words.data());
        EXPECT_EQ(image.bytesPerLine, 16);
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
    }

    // Two rows of two RGB888 pixels, each row padded to 8 bytes.
    const uint8_t rgb[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0, 0};
    const ScreenImage image = ScreenPixelsOf({2, 2, 8, QImage::Format_RGB888}, rgb, converted);
    ASSERT_EQ(image.pixels, converted.constBits());
    const auto word = [&](int x, int y) {
        uint32_t value = 0;
        // Steps by the image's own bytesPerLine, since converted rows need not keep the source's 8
        // bytes. The mask drops the top byte, which carries no colour.
        std::memcpy(&value, image.pixels + y * image.bytesPerLine + x * 4, sizeof value);
        return value & 0xFFFFFF;
    };
    EXPECT_EQ(word(0, 0), 0x102030u);
    EXPECT_EQ(word(1, 0), 0x405060u);
    // The second row starts at source byte 8. Had the padding been ignored, it would start at byte
    // 6 and give 0x0000A0.
    EXPECT_EQ(word(0, 1), 0xA0B0C0u);
    EXPECT_EQ(word(1, 1), 0xD0E0F0u);
}

// Gives each test a fresh pipe, with a reader that takes its length from the buffer and a writer
// that expects every byte to be accepted.
class PipeReading : public testing::Test {
protected:
    void SetUp() override
    {
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        reading.Reset(ends[0]);
        writing.Reset(ends[1]);
    }
    // The deadline is an absolute time fixed at the call, so the wait covers the whole read and
    // does not start again with each piece.
    PipeFill Read(std::vector<uint8_t>& buffer, std::chrono::milliseconds wait = 5s)
    {
        return ReadExactly(reading.Get(), buffer, std::chrono::steady_clock::now() + wait);
    }
    // Meant for a few bytes: the pipe blocks when full, and a test that writes on its own thread
    // has nobody reading yet.
    void Write(const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(write(writing.Get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    FileDescriptor reading{-1};
    FileDescriptor writing{-1};
};

TEST_F(PipeReading, FillsTheBufferFromAWriterThatTakesItsTime)
{
    // More than a pipe holds, in pieces.
    std::vector<uint8_t> sent(300000);
    // The three pieces begin with the values 0, 96 and 192, so swapped or repeated pieces would
    // show in the comparison.
    for (size_t i = 0; i < sent.size(); ++i) {
        sent[i] = static_cast<uint8_t>(i * 7);
    }
    // The writer needs its own thread, because its writes block until the reader has drained the
    // pipe.
    std::thread writer([&] {
        for (size_t at = 0; at < sent.size(); at += 100000) {
            std::this_thread::sleep_for(20ms);
            ASSERT_EQ(write(writing.Get(), sent.data() + at, 100000), 100000);
        }
    });
    std::vector<uint8_t> received(sent.size());
    EXPECT_EQ(Read(received).outcome, PipeFill::Outcome::Full);
    writer.join();
    EXPECT_EQ(received, sent);
}

TEST_F(PipeReading, SaysSoWhenTheWriterClosesEarly)
{
    Write({1, 2, 3});
    // With the only writing end gone, the reader meets the end of the pipe after three of its four
    // bytes.
    writing.Reset(-1);
    std::vector<uint8_t> buffer(4);
    EXPECT_EQ(Read(buffer).outcome, PipeFill::Outcome::EndedEarly);
}

TEST_F(PipeReading, GivesUpAtTheDeadlineOnAWriterThatStalls)
{
    // The writing end stays open, so the fourth byte neither arrives nor is ruled out, and only
    // the deadline can end the read.
    Write({1, 2, 3});
    std::vector<uint8_t> buffer(4);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Read(buffer, 200ms).outcome, PipeFill::Outcome::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(PipeReading, ReportsAFailedRead)
{
    // A descriptor closed meanwhile.
    const int closed = reading.Get();
    // Nothing may open a descriptor between here and the read: it could be given the same number,
    // and EBADF would not come.
    reading.Reset(-1);
    std::vector<uint8_t> buffer(4);
    const PipeFill fill = ReadExactly(closed, buffer, std::chrono::steady_clock::now() + 1s);
    EXPECT_EQ(fill.outcome, PipeFill::Outcome::Failed);
    EXPECT_EQ(fill.error, EBADF);
}

}  // namespace
}  // namespace velmora
