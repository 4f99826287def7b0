#include <map>
#include <string>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTextStream>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "platform/application_id.h"
#include "tests/app/main_window_fixture.h"

namespace velmora {
namespace {

std::map<QString, QString> DesktopEntry()
{
    QFile file(VELMORA_DESKTOP_ENTRY);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream lines(&file);
    std::map<QString, QString> keys;
    EXPECT_EQ(lines.readLine(), "[Desktop Entry]");
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        const auto equals = line.indexOf('=');
        if (equals > 0) {
            keys[line.left(equals)] = line.mid(equals + 1);
        }
    }
    return keys;
}

using DesktopEntryTest = test_support::MainWindowTest;

TEST_F(DesktopEntryTest, NamesTheProgramItsIconAndItsWindowClass)
{
    auto keys = DesktopEntry();
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Velmora");
    EXPECT_FALSE(keys["Name[ja]"].isEmpty());
    // The program by its absolute path, which KWin's screenshots ask for
    // (tests/desktop/installed_names_test.sh checks the installed entry's).
    EXPECT_TRUE(keys["Exec"].startsWith('/') && keys["Exec"].endsWith("/bin/velmora")) << keys["Exec"].toStdString();
    EXPECT_EQ(keys["TryExec"], keys["Exec"]);
    EXPECT_EQ(keys["X-KDE-DBUS-Restricted-Interfaces"], "org.kde.KWin.ScreenShot2");
    // The icons are installed under the application id, as the entry is.
    EXPECT_EQ(keys["Icon"], VELMORA_APPLICATION_ID);

    // The class the window system gets for the main window, named as the program's entry names it.
    QApplication::setApplicationName("Velmora");
    TfrmMain& frmMain = MakeWindow();
    frmMain.show();
    QApplication::processEvents();
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(frmMain.winId()), "WM_CLASS"});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    const QString wmClass = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    EXPECT_TRUE(wmClass.endsWith(", \"" + keys["StartupWMClass"] + "\"")) << wmClass.toStdString();
}

TEST_F(DesktopEntryTest, IconsAreDrawnAtEachSize)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage icon(QString(VELMORA_ICON_DIR) + QString("/velmora-%1.png").arg(size));
        ASSERT_FALSE(icon.isNull()) << size;
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        // Transparent corner, opaque body.
        EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(icon.pixelColor(size / 2, size * 2 / 3).alpha(), 255);
    }
}

}  // namespace
}  // namespace velmora
