/*
 * Thin wrappers over Qt's file and folder dialogs that hand paths back as local 8-bit
 * std::strings, with an empty optional for a cancel; the drive check is passed straight to the
 * platform layer.
 */
#include "ui/path_picker.h"

#include <QFileDialog>

#include "platform/file_system.h"

namespace qvr {

std::optional<std::string> PathPicker::chooseFile(QWidget* parent, const QString& title,
                                                  const QString& filter,
                                                  const std::string& startFolder) {
    QFileDialog dialog(parent, title, QString::fromLocal8Bit(startFolder));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({filter, QFileDialog::tr("All files (*)")});
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);  // ZSNESW.EXE or zsnesw.exe
    // An accepted dialog with no selected file also counts as a cancel, so front() below never
    // sees an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toLocal8Bit().toStdString();
}

std::optional<std::string> PathPicker::chooseFolder(QWidget* parent, const QString& title,
                                                    const std::string& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(
        parent, title, QString::fromLocal8Bit(startFolder), QFileDialog::ShowDirsOnly);
    // Qt returns an empty string when the folder picker is cancelled.
    if (folder.isEmpty()) return {};
    return folder.toLocal8Bit().toStdString();
}

bool PathPicker::isCdRomDrive(const std::string& path) { return platform::isCdRomDrive(path); }

}  // namespace qvr
