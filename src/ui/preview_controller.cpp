#include "ui/preview_controller.h"

#include <QImage>
#include <QMetaObject>
#include <cstring>
#include <mutex>

#include "ui/program_art.h"

namespace qvr {

Picture builtInNoSnapshotPicture() {
    const QImage image = noSnapshotBitmap().convertToFormat(QImage::Format_RGB888);
    Picture picture{image.width(), image.height(), {}};
    picture.pixels.resize(picture.rowBytes() * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.row(size_t(y)), image.constScanLine(y), picture.rowBytes());
    return picture;
}

PreviewController::PreviewController(QWidget& window, SharedSignals& signals,
                                     std::function<QRect()> area)
    : window_(window),
      signals_(signals),
      area_(std::move(area)),
      thread_(signals, files_, [this] { requestRepaint(); }) {
    std::lock_guard lock(signals_.PreviewLock);
    signals_.previewPicture.setBuiltInNoSnapshot(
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

// Called on the slideshow thread: the window is repainted later, on its own thread, without
// erasing. A window that is gone by then drops the call.
void PreviewController::requestRepaint() {
    QMetaObject::invokeMethod(
        &window_, [window = &window_, area = area_] { window->update(area()); },
        Qt::QueuedConnection);
}

void PreviewController::paint(QPainter& painter) const {
    std::lock_guard lock(signals_.PreviewLock);
    const Picture* picture = signals_.previewPicture.picture();
    if (!picture || !picture->valid()) return;
    const QRect inset = area_().adjusted(2, 2, -2, -2);
    const QImage image(picture->pixels.data(), picture->width, picture->height,
                       qsizetype(picture->rowBytes()), QImage::Format_RGB888);
    const QSize shown = inset.size().boundedTo(image.size());
    painter.drawImage(inset.topLeft() + QPoint(3, 1), image, QRect(QPoint(0, 0), shown));
}

}  // namespace qvr
