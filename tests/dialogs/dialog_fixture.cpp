/*
 * Gives each dialog test a settings store under its own temporary folder, read and written as
 * plain text without going through the dialogs.
 */
#include "tests/dialogs/dialog_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace velmora::test_support {

void DialogTest::SetUp()
{
    ASSERT_TRUE(configHome_.isValid());
    // Must run before a test builds a dialog, so that lookups through this variable land in the
    // temporary folder.
    setenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit().constData(), 1);
}

std::string DialogTest::StoreFile() const
{
    return ConfigHome() + "/Halvane/Velmora.ini";
}

void DialogTest::WriteStore(const std::string& text) const
{
    std::filesystem::create_directories(std::filesystem::path(StoreFile()).parent_path());
    std::ofstream(StoreFile(), std::ios::binary) << text;
}

std::vector<std::string> DialogTest::StoredValues() const
{
    std::ifstream file(StoreFile(), std::ios::binary);
    std::vector<std::string> values;
    std::string section;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            // "KeyRegion=44" under "[Setting]" is returned as "Setting/KeyRegion=44".
            section = line.substr(1, line.size() - 2);
        } else if (line.find('=') != std::string::npos) {
            values.push_back(section + "/" + line);
        }
    }
    return values;
}

// Call this before the call that opens the modal: that call blocks, and its event loop is what
// fires the timer.
void OnNextModal(std::function<void(QWidget&)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible()) {
            // Stopped before `act` runs, as `act` may open another modal whose event loop would
            // fire the timer again.
            poll->stop();
            poll->deleteLater();
            act(*modal);
        }
    });
    poll->start();
}

}  // namespace velmora::test_support
