#include "ui/preview_controller.h"

#include <QImage>
#include <QMetaObject>
#include <mutex>

#include "ui/picture_image.h"
#include "ui/program_art.h"

namespace qvr {

Picture builtInNoSnapshotPicture() { return pictureOf(noSnapshotBitmap()); }

PreviewController::PreviewController(QWidget& window, SharedSignals& signals,
                                     std::function<QRect()> area)
    : window_(window),
      signals_(signals),
      area_(std::move(area)),
      thread_(signals, files_, [this] { requestRepaint(); }) {
    std::lock_guard lock(signals_.PreviewLock);
    signals_.Preview.setBuiltInNoSnapshot(
        std::make_shared<const Picture>(builtInNoSnapshotPicture()));
}

void PreviewController::start(const AppState& app) {
    thread_.StartPreviewThread(previewSettingsOf(app), app.library.gameCount());
    started_ = true;
}

void PreviewController::waitForEnd() {
    if (started_) signals_.PreviewEndedSignal.wait();
}

void PreviewController::handOver(const std::string& fileName) {
    std::lock_guard lock(signals_.PreviewLock);
    signals_.PreviewGameName = fileName;
}

void PreviewController::selectionChanged() { signals_.SelectionSignal.release(); }

void PreviewController::settingsChanged(const AppState& app) {
    thread_.setSettings(previewSettingsOf(app));
}

void PreviewController::libraryChanged(int32_t gameCount) { thread_.setGameCount(gameCount); }

void PreviewController::setSkinNoSnapshot(std::shared_ptr<const Picture> picture) {
    {
        std::lock_guard lock(signals_.PreviewLock);
        PreviewPicture& preview = signals_.Preview;
        preview.setSkinNoSnapshot(std::move(picture));
        if (!preview.ShowsNoSnapshot) return;
        // One forced failed load rebuilds the no-snapshot picture from the new skin's.
        preview.ForceNoSnapshot = true;
        preview.take(std::nullopt);
        preview.ForceNoSnapshot = false;
    }
    window_.update(area_());
}

// Called on the slideshow thread: the window is repainted later, on its own thread, without
// erasing. A window that is gone by then drops the call.
void PreviewController::requestRepaint() {
    QMetaObject::invokeMethod(
        &window_, [window = &window_, area = area_] { window->update(area()); },
        Qt::QueuedConnection);
}

void PreviewController::paint(QPainter& painter) const {
    std::lock_guard lock(signals_.PreviewLock);
    const Picture* picture = signals_.Preview.picture();
    if (!picture || !picture->valid()) return;
    const QRect inset = area_().adjusted(2, 2, -2, -2);
    const QImage image(picture->pixels.data(), picture->width, picture->height,
                       qsizetype(picture->rowBytes()), QImage::Format_RGB888);
    const QSize shown = inset.size().boundedTo(image.size());
    painter.drawImage(inset.topLeft() + QPoint(3, 1), image, QRect(QPoint(0, 0), shown));
}

}  // namespace qvr
