#include "demo/standin_window.h"

#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/file_system.h"
#include "standin/standin_picture.h"

namespace qvr::demo {

namespace {

// The stand-in's screen picture, the one its screenshots hold, shown twice its size.
QPixmap screenPicture() {
    QImage image(standin::kPictureWidth, standin::kPictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const standin::Rgb pixel = standin::picturePixel(x, y);
            image.setPixel(x, y, qRgb(pixel.red, pixel.green, pixel.blue));
        }
    return QPixmap::fromImage(image.scaled(image.size() * 2));
}

QPushButton* actionButton(const QString& text, const QKeySequence& key, QWidget* window) {
    auto* button = new QPushButton(text + "  (" + key.toString(QKeySequence::NativeText) + ")");
    auto* shortcut = new QShortcut(key, window);
    QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    return button;
}

}  // namespace

StandinWindow::StandinWindow(standin::StandinSession& session, const QString& title,
                             QWidget* parent)
    : QWidget(parent), session_(session) {
    setWindowTitle(title + " - ZSNES stand-in");
    auto* heading = new QLabel(title);
    QFont font = heading->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    auto* screen = new QLabel;
    screen->setPixmap(screenPicture());
    screen->setAlignment(Qt::AlignCenter);
    status_ = new QLabel(tr("Playing. Saves and screenshots go to %1")
                             .arg(QString::fromStdString(session_.saveFolder())));
    status_->setWordWrap(true);

    saveState_ = actionButton(tr("Save state"), QKeySequence(Qt::Key_F2), this);
    screenshot_ = actionButton(tr("Screenshot"), QKeySequence(Qt::Key_F12), this);
    quit_ = actionButton(tr("Quit"), QKeySequence(Qt::Key_Escape), this);
    connect(saveState_, &QPushButton::clicked, this, &StandinWindow::saveState);
    connect(screenshot_, &QPushButton::clicked, this, &StandinWindow::takeScreenshot);
    connect(quit_, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {saveState_, screenshot_, quit_}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(screen);
    layout->addLayout(buttons);
    layout->addWidget(status_);
}

void StandinWindow::report(const std::optional<std::string>& written, const QString& done,
                           const QString& failed) {
    if (written)
        status_->setText(done.arg(QString::fromStdString(platform::baseName(*written))));
    else
        status_->setText(failed.arg(QString::fromStdString(session_.saveFolder())));
}

void StandinWindow::saveState() {
    report(session_.saveState(), tr("State saved: %1"), tr("Could not save the state in %1"));
}

// The emulator writes its screenshots as BMP files IMAGnnnn.BMP into the save folder; QVR turns
// them into the game's snapshots once the emulator has ended.
void StandinWindow::takeScreenshot() {
    report(session_.takeScreenshot("bmp"), tr("Screenshot taken: %1"),
           tr("Could not write the screenshot in %1"));
}

}  // namespace qvr::demo
