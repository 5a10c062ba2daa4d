#include "demo/standin_window.h"

#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QVBoxLayout>
#include <cstdlib>
#include <iterator>
#include <optional>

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
    // scaled() keeps its default fast transformation, so each pixel becomes a plain 2×2 block.
    return QPixmap::fromImage(image.scaled(image.size() * 2));
}

// The rates of the emulator's SOUNDRATE values, in the order of its list.
constexpr int kSampleRates[] = {8000, 11025, 22050, 44100, 16000, 32000, 48000};

// The options the emulator would play with, as it read them from its settings file: a player
// sees here what QVR's General and This Game dialogs wrote for this game.
QString settingsSummary(const standin::StandinSession& session) {
    // A missing or empty setting counts as not set; other text goes through atoi, so text that is
    // not a number reads as 0.
    const auto number = [&](const char* key) -> std::optional<int> {
        const std::optional<std::string> value = session.startSetting(key);
        if (!value || value->empty()) return std::nullopt;
        return std::atoi(value->c_str());
    };
    const auto shown = [](std::optional<int> value, const QString& text) {
        return value ? text : QObject::tr("not set");
    };
    const std::optional<int> frameskip = number("FRAMESKIP");
    const std::optional<int> autoFrameskip = number("AUTOFRAMESKIP");
    const std::optional<int> sound = number("SOUND");
    const std::optional<int> volume = number("VOLUME");
    const std::optional<int> rate = number("SOUNDRATE");
    const bool knownRate = rate && *rate >= 0 && *rate < int(std::size(kSampleRates));
    // Frame skip reads auto only when FRAMESKIP is 0 and AUTOFRAMESKIP is set and nonzero:
    // FRAMESKIP=0 with AUTOFRAMESKIP=1 shows auto, FRAMESKIP=2 shows 2. Sound is on for any
    // nonzero value, and VOLUME=75 shows 75%.
    return QObject::tr("Settings read: frame skip %1, sound %2, volume %3, sample rate %4")
        .arg(shown(frameskip, frameskip == 0 && autoFrameskip.value_or(0) != 0
                                  ? QObject::tr("auto")
                                  : QString::number(frameskip.value_or(0))),
             shown(sound, sound.value_or(0) ? QObject::tr("on") : QObject::tr("off")),
             shown(volume, QString::number(volume.value_or(0)) + "%"),
             knownRate ? QString::number(kSampleRates[*rate]) + " Hz" : QObject::tr("not set"));
}

// The shortcut belongs to the window and clicks the button, so a key and a mouse click both reach
// the same clicked slot; the key's name is added to the button's text.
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
    // The summary is worked out once, when the window is made.
    settings_ = new QLabel(settingsSummary(session_));
    settings_->setObjectName("settings");
    settings_->setWordWrap(true);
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
    // The layout is installed on this window, which takes the labels and buttons made above as its
    // children.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(screen);
    layout->addWidget(settings_);
    layout->addLayout(buttons);
    layout->addWidget(status_);
}

// done and failed each carry a %1: the first gets the written file's base name, the second the
// save folder.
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
