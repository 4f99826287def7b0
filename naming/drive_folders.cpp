/*
 * Holds one folder per drive in a map, in an object parented to a window so that Qt deletes it
 * with that window.
 */
#include "naming/drive_folders.h"

#include <QWidget>

namespace velmora {

DriveFolders::DriveFolders(QObject* parent) : QObject(parent) {}

DriveFolders& DriveFolders::KeptOn(QWidget& window)
{
    // Direct children only: a store kept on a child window is not taken for this one's.
    if (auto* kept = window.findChild<DriveFolders*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *kept;
    }
    return *new DriveFolders(&window);
}

void DriveFolders::Remember(const std::string& drive, const std::string& folder)
{
    folders_[drive] = folder;
}

std::optional<std::string> DriveFolders::Find(const std::string& drive) const
{
    const auto found = folders_.find(drive);
    if (found == folders_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace velmora
