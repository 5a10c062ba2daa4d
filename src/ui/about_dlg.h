#pragma once
// Dialog 100, "About QVR": the version line, the credits and two links to the project's own
// pages as installed with the program: its manual and the glossary of its windows. QVR has no
// web site and no mail address of its own, so none is shown.
#include <QDialog>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QUrl>
#include <optional>

namespace qvr {

// The installed documentation folder beside the program (share/doc/qvr), or the checkout's for a
// program run from its build folder.
QString documentationFolder();

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void followPointer(std::optional<QPoint> at);
    void jumpAndOpen(QLabel* link, const QRect& home, int distance, const QUrl& address);

    QLabel* webLink_ = nullptr;
    QLabel* mailLink_ = nullptr;
    QRect webRect_;  // the links' rectangles as the dialog opened
    QRect mailRect_;
    bool webHovered_ = false;
    bool mailHovered_ = false;
};

}  // namespace qvr
