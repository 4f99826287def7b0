/*
 * Gives each test a main window over fake services, with its settings file in a temporary folder.
 * SetUp has to come first, as it puts the file's path into the services that MakeWindow passes to
 * the window. A test writes the store before MakeWindow and reads it back after the window has
 * closed, while TearDown drops the window without storing anything.
 */
#include "tests/app/main_window_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWindow>

#include "tests/support/wait_until.h"

namespace velmora::test_support {

void MainWindowTest::SetUp()
{
    ASSERT_TRUE(configHome_.isValid());
    // The 1 replaces a value already set, so the user's own configuration folder is not used.
    setenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit().constData(), 1);
    services.settingsFile = StoreFile();
}

void MainWindowTest::TearDown()
{
    if (window != nullptr) {
        // Gone without its close handler, as at the end of a test nothing is to be stored.
        window->hide();
        window.reset();
    }
    QApplication::processEvents();
}

std::string MainWindowTest::StoreFile() const
{
    return configHome_.path().toStdString() + "/Halvane/Velmora.ini";
}

void MainWindowTest::WriteStore(const std::string& text) const
{
    // An output stream creates the file but not the folders above it.
    std::filesystem::create_directories(std::filesystem::path(StoreFile()).parent_path());
    std::ofstream(StoreFile(), std::ios::binary) << text;
}

std::string MainWindowTest::StoreText() const
{
    std::ifstream file(StoreFile(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A list, not a map, so tests can check the order. "[Startup]" followed by "Left=20" gives
// {"Startup/Left", "20"}; a value may itself hold "=", as only the first one splits the line.
std::vector<std::pair<std::string, std::string>> MainWindowTest::StoredValues() const
{
    std::vector<std::pair<std::string, std::string>> values;
    std::istringstream lines(StoreText());
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
        } else if (const auto equals = line.find('='); equals != std::string::npos) {
            values.emplace_back(section + "/" + line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return values;
}

TfrmMain& MainWindowTest::MakeWindow()
{
    // If a window is still held, the new one is built before the old one is destroyed; run
    // TearDown first to avoid the overlap.
    window = std::make_unique<TfrmMain>(services);
    return *window;
}

// Only the wait for exposure is asserted. Where no frame ever comes, the second wait ends after
// two seconds and the test goes on.
void MainWindowTest::ShowWindow()
{
    window->show();
    ASSERT_TRUE(WaitUntil([this] { return window->isVisible() && window->windowHandle()->isExposed(); }));
    // The frame comes a moment after the map.
    WaitUntil([this] { return window->frameGeometry() != window->geometry(); }, std::chrono::seconds(2));
    QApplication::processEvents();
}

void MainWindowTest::ChooseFormat(int index)
{
    // From the other item, with the arrow key that moves to this one.
    QComboBox& formats = Control<QComboBox>(*window, "cboFileFormat");
    // Starting from the other item makes the key press a real change, even if the wanted format
    // was already chosen.
    formats.setCurrentIndex(index == 0 ? 1 : 0);
    formats.setFocus();
    QTest::keyClick(&formats, index == 0 ? Qt::Key_Up : Qt::Key_Down);
}

}  // namespace velmora::test_support
