/*
 * Stands in for the registry, the process launcher, message boxes and system sound, so code that
 * opens files can be tested without touching the desktop. Tests fill the maps and the launch
 * result beforehand, then read the recorded requests, messages and beeps.
 */
#pragma once

#include "platform/classes_root.h"
#include "platform/message_boxes.h"
#include "platform/process_launcher.h"
#include "platform/system_sound.h"

#include <map>
#include <string>
#include <vector>

namespace velmora::test {

// Associations by extension in small letters, as the registry finds them regardless of case.
class FakeClassesRoot : public ClassesRoot {
public:
    std::map<std::string, std::string> classes;
    std::map<std::string, std::string> commands;

    std::string ClassName(const std::string& extension) const override
    {
        std::string key = extension;
        // Folds only A to Z, so .BMP finds .bmp. A key stored with capitals would not be found.
        for (char& c : key) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        const auto found = classes.find(key);
        return found == classes.end() ? std::string() : found->second;
    }

    std::optional<std::string> OpenCommand(const std::string& className) const override
    {
        const auto found = commands.find(className);
        // Nothing means the class has no command, which differs from a command that is empty.
        return found == commands.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
};

class FakeProcessLauncher : public ProcessLauncher {
public:
    int result = launch_result::Started;
    std::vector<LaunchRequest> requests;

    int Launch(const LaunchRequest& request) override
    {
        // Recorded whatever the result, so a failed start can be examined too.
        requests.push_back(request);
        return result;
    }
};

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageIcon icon;
};

class FakeMessageBoxes : public MessageBoxes {
public:
    std::vector<ShownMessage> shown;

    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override
    {
        shown.push_back({text, caption, icon});
    }
};

class FakeSystemSound : public SystemSound {
public:
    int beeps = 0;

    void MessageBeep() override { ++beeps; }
};

}  // namespace velmora::test
