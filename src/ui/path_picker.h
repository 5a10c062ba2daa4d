#pragma once
// The desktop's file and folder pickers and the drive check the configuration dialog uses.
// Tests replace them with scripted answers.
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

namespace qvr {

class PathPicker {
public:
    virtual ~PathPicker() = default;
    // A file-open dialog titled `title` offering `filter`, starting in `startFolder`; the file
    // must exist. The chosen full path, or nothing when cancelled.
    virtual std::optional<std::string> chooseFile(QWidget* parent, const QString& title,
                                                  const QString& filter,
                                                  const std::string& startFolder);
    // A picker of file-system folders; the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> chooseFolder(QWidget* parent, const QString& title,
                                                    const std::string& startFolder);
    // A folder on a drive that cannot be written (a CD-ROM).
    virtual bool isCdRomDrive(const std::string& path);
};

}  // namespace qvr
