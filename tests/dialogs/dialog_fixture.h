#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/fakes/fake_message_boxes.h"
#include "tests/fakes/fake_system_sound.h"

class QWidget;

namespace velmora::test_support {

// A settings file of its own and fake boxes and sound for each test.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;

    std::string ConfigHome() const { return configHome_.path().toStdString(); }
    std::string StoreFile() const;
    void WriteStore(const std::string& text) const;
    // Section/name=value lines of the store file, in file order.
    std::vector<std::string> StoredValues() const;

    fakes::FakeMessageBoxes boxes;
    fakes::FakeSystemSound sound;

private:
    QTemporaryDir configHome_;
};

// Runs `act` on the modal widget that opens next, once the event loop shows it.
void OnNextModal(std::function<void(QWidget&)> act);

}  // namespace velmora::test_support
