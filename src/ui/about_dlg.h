#pragma once
// Dialog 100, "About QVR": the version line, the credits and two links, to the makers' web
// page and to their mail address.
#include <QDialog>
#include <QLabel>
#include <QRect>
#include <QUrl>
#include <optional>

namespace qvr {

inline constexpr char kWebAddress[] = "https://qvr.example.org";
inline constexpr char kMailAddress[] = "qvr@example.org";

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
