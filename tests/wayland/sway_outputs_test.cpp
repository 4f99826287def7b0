// The real program's captures of turned and scaled outputs on the bench's
// headless sway, compared pixel for pixel with grim's pictures of the same
// screen, which are at the greatest output scale.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "tests/wayland/sway_end_to_end.h"

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

// Sets the bench's outputs as a test needs them and puts them back as they were.
class OutputSettings {
public:
    explicit OutputSettings(const SwaySession& session) : session_(session)
    {
        const QJsonArray outputs = QJsonDocument::fromJson(QByteArray::fromStdString(session.Outputs())).array();
        for (const QJsonValue value : outputs) {
            const QJsonObject output = value.toObject();
            const QJsonObject mode = output.value("current_mode").toObject();
            const QJsonObject place = output.value("rect").toObject();
            original_ << QString("output %1 resolution %2x%3 position %4 %5 scale %6 transform %7")
                             .arg(output.value("name").toString())
                             .arg(mode.value("width").toInt())
                             .arg(mode.value("height").toInt())
                             .arg(place.value("x").toInt())
                             .arg(place.value("y").toInt())
                             .arg(output.value("scale").toDouble())
                             .arg(output.value("transform").toString());
        }
    }
    ~OutputSettings()
    {
        for (const QString& command : original_) {
            Apply(command);
        }
    }
    OutputSettings(const OutputSettings&) = delete;
    OutputSettings& operator=(const OutputSettings&) = delete;

    void Apply(const QString& command) const
    {
        std::string err;
        EXPECT_EQ(session_.Run("swaymsg", QStringList{"--"} + QProcess::splitCommand(command), &err), 0)
            << command.toStdString() << err;
    }

private:
    const SwaySession& session_;
    QStringList original_;
};

// Where two pictures of the same size differ, for the failure's message.
std::string Difference(const QImage& saved, const QImage& grim)
{
    if (saved.size() != grim.size()) {
        return "saved " + std::to_string(saved.width()) + "x" + std::to_string(saved.height()) + ", grim " +
               std::to_string(grim.width()) + "x" + std::to_string(grim.height());
    }
    int differing = 0;
    std::string first;
    for (int y = 0; y < saved.height(); ++y) {
        for (int x = 0; x < saved.width(); ++x) {
            if (saved.pixel(x, y) != grim.pixel(x, y)) {
                if (differing++ == 0) {
                    first = " first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                            QString::number(saved.pixel(x, y), 16).toStdString() + " against " +
                            QString::number(grim.pixel(x, y), 16).toStdString();
                }
            }
        }
    }
    return differing == 0 ? "" : std::to_string(differing) + " pixels differ," + first;
}

// A rectangle of the layout in the picture's pixels: its edges times the
// scale, on the nearest pixel edge.
QRect InPicture(const QRect& rect, double scale)
{
    const auto edge = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
    return QRect(QPoint(edge(rect.left()), edge(rect.top())),
                 QPoint(edge(rect.left() + rect.width()) - 1, edge(rect.top() + rect.height()) - 1));
}

class SwayOutputs : public SwayEndToEnd {
protected:
    void SetUp() override
    {
        SwayEndToEnd::SetUp();
        if (IsSkipped()) {
            return;
        }
        outputs.emplace(*session);
        StartVelmora("");
        // A place where the window lies wholly on the first output, turned or not.
        outputs->Apply(QString("[pid=%1] move absolute position 100 100").arg(velmora.processId()));
    }
    void TearDown() override
    {
        SwayEndToEnd::TearDown();
        outputs.reset();
    }

    // The saved picture of the next capture of the target.
    QImage CaptureNext(const char* target)
    {
        std::string err;
        EXPECT_EQ(Capture(target, &err), 0) << err;
        char name[32];
        std::snprintf(name, sizeof name, "capt_%03d.BMP", ++captures);
        return Saved(name);
    }
    // The window's frame, its title bar and borders included, in the layout.
    QRect Frame() const
    {
        const QJsonObject window = MainWindow();
        return Rect(window.value("rect").toObject()).united(Rect(window.value("deco_rect").toObject()));
    }
    // The whole screen and the active window, each as grim sees it.
    void ExpectBothAsGrimSees(const std::string& what, double scale)
    {
        const std::optional<QImage> screen = SteadyScreen();
        ASSERT_TRUE(screen) << what;
        EXPECT_EQ(Difference(CaptureNext("full"), *screen), "") << what << ": the whole screen";
        // The window shows the capture's size meanwhile.
        const std::optional<QImage> changed = SteadyScreen();
        ASSERT_TRUE(changed) << what;
        const QRect frame = InPicture(Frame(), scale);
        EXPECT_EQ(Difference(CaptureNext("active"), changed->copy(frame)), "") << what << ": the active window";
        EXPECT_EQ(Messages(), "") << what;
    }

    std::optional<OutputSettings> outputs;
    int captures = 0;
};

TEST_F(SwayOutputs, EveryTransformOfAnOutputIsUndone)
{
    for (const char* transform :
         {"90", "180", "270", "flipped", "flipped-90", "flipped-180", "flipped-270", "normal"}) {
        outputs->Apply(QString("output HEADLESS-1 transform ") + transform);
        ExpectBothAsGrimSees(std::string("the first output turned ") + transform, 1);
    }
}

TEST_F(SwayOutputs, ScaledOutputsAreSavedAtTheGreatestScale)
{
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        double scale;
        QSize size;
    };
    // The layout stays 1280 by 800 units beside 640 by 480 (but for the last),
    // each output's mode its units times its scale.
    const Case cases[] = {
        {"both at scale 2", "resolution 2560x1600 scale 2", "resolution 1280x960 scale 2 transform normal", 2,
         {3840, 1600}},
        {"scale 2 beside scale 1", "resolution 2560x1600 scale 2", "resolution 640x480 scale 1 transform normal", 2,
         {3840, 1600}},
        {"scale 2 beside scale 2 turned a quarter", "resolution 2560x1600 scale 2",
         "resolution 1280x960 scale 2 transform 90", 2, {3520, 1600}},
        {"both at scale 1.5", "resolution 1920x1200 scale 1.5", "resolution 960x720 scale 1.5 transform normal",
         1.5, {2880, 1200}},
        {"scale 1.5 beside scale 1", "resolution 1920x1200 scale 1.5",
         "resolution 640x480 scale 1 transform normal", 1.5, {2880, 1200}},
        // sway makes the second output 426 by 320 units: its scale, 640 / 426,
        // is the greatest, and no product with it is a whole number.
        {"scale 1.5 of a mode no multiple of it", "resolution 1920x1200 scale 1.5",
         "resolution 640x480 scale 1.5 transform normal", 640.0 / 426, {2563, 1201}},
    };
    for (const Case& c : cases) {
        outputs->Apply(QString("output HEADLESS-1 ") + c.first);
        outputs->Apply(QString("output HEADLESS-2 ") + c.second);
        const std::optional<QImage> screen = SteadyScreen();
        ASSERT_TRUE(screen) << c.what;
        EXPECT_EQ(screen->size(), c.size) << c.what << ": grim's picture";
        ExpectBothAsGrimSees(c.what, c.scale);
    }
}

TEST_F(SwayOutputs, AWindowPartlyOffTheOutputsIsSavedAsFarAsItIsOnThemAndOneWhollyOffIsNot)
{
    const qint64 pid = velmora.processId();
    outputs->Apply(QString("[pid=%1] move absolute position -100 -60").arg(pid));
    const std::optional<QImage> screen = SteadyScreen();
    ASSERT_TRUE(screen);
    const QRect onOutputs = Frame().intersected(QRect(0, 0, 1280, 800));
    ASSERT_LT(onOutputs.width(), Frame().width());
    EXPECT_EQ(Difference(CaptureNext("active"), screen->copy(onOutputs)), "");

    outputs->Apply(QString("[pid=%1] move absolute position 3000 3000").arg(pid));
    std::string err;
    // The request is told that nothing was saved, and why.
    EXPECT_EQ(Capture("active", &err), 1);
    EXPECT_EQ(err, "velmora: アクティブウィンドウが画面の外にあるため、キャプチャできません\n");
    EXPECT_TRUE(WaitFor([&] { return !Messages().empty(); }));
    EXPECT_EQ(Messages(), "Velmora|error|アクティブウィンドウが画面の外にあるため、キャプチャできません.\f");
    EXPECT_FALSE(fs::exists(Captures() / "capt_002.BMP"));
}

}  // namespace
}  // namespace velmora::test_support
