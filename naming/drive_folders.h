#pragma once

#include <map>
#include <optional>
#include <string>

#include <QObject>

class QWidget;

namespace velmora {

// The folder last opened on each drive: the drive's current folder, where
// choosing the drive in the select-directory dialog returns to. Kept on the
// window the dialogs open over, so that each dialog goes on from where the
// ones before it left, for as long as that window lives.
class DriveFolders : public QObject {
    Q_OBJECT
public:
    explicit DriveFolders(QObject* parent = nullptr);

    // The window's, made the first time it is asked for.
    static DriveFolders& KeptOn(QWidget& window);

    void Remember(const std::string& drive, const std::string& folder);
    // Nothing until a folder on the drive was opened.
    std::optional<std::string> Find(const std::string& drive) const;

private:
    std::map<std::string, std::string> folders_;
};

}  // namespace velmora
