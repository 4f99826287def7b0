#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "tests/app/fake_app_services.h"
#include "tests/support/control.h"

namespace velmora::test_support {

// A main window over fake services and a settings file of its own.
class MainWindowTest : public ::testing::Test, protected FakeAppServices {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string StoreFile() const;
    void WriteStore(const std::string& text) const;
    std::string StoreText() const;
    // The values of the store file in the order the file holds them: section/name, value.
    std::vector<std::pair<std::string, std::string>> StoredValues() const;

    TfrmMain& MakeWindow();
    // Shows the window and waits until the window manager has framed and mapped it.
    void ShowWindow();
    // Picks the format at the index in the window's format list, as the user does.
    void ChooseFormat(int index);

    // The settings file is set once the test has its folder.
    AppServices services = Services({});
    std::unique_ptr<TfrmMain> window;

private:
    QTemporaryDir configHome_;
};

}  // namespace velmora::test_support
