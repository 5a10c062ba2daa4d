/*
 * Ties the main window's preview area to a PreviewThread: the constructor gives it the snapshot
 * files and a repaint callback, the public methods forward game, selection, settings and game
 * count, and paint borrows the thread's current picture to draw it.
 */
#include "ui/preview_controller.h"

#include <QImage>
#include <QMetaObject>

#include "ui/picture_image.h"
#include "ui/program_art.h"

namespace qvr {

Picture builtInNoSnapshotPicture() { return pictureOf(noSnapshotBitmap()); }

PreviewController::PreviewController(QWidget& window, SharedSignals& signals,
                                     std::function<QRect()> area)
    : QObject(&window),
      window_(window),
      signals_(signals),
      area_(std::move(area)),
      thread_(signals, files_, [this] { requestRepaint(); }) {
    // The thread gets the built-in picture in the constructor, before start can launch it.
    thread_.setBuiltInNoSnapshot(std::make_shared<const Picture>(builtInNoSnapshotPicture()));
}

void PreviewController::start(const AppState& app) {
    thread_.StartPreviewThread(previewSettingsOf(app), app.library.gameCount());
    started_ = true;
}

void PreviewController::waitForEnd() {
    // A thread never started is not waited for.
    if (started_) signals_.PreviewEndedSignal.wait();
}

void PreviewController::handOver(const std::string& fileName) { thread_.handOver(fileName); }

void PreviewController::selectionChanged() { signals_.SelectionSignal.release(); }

void PreviewController::settingsChanged(const AppState& app) {
    thread_.setSettings(previewSettingsOf(app));
}

void PreviewController::libraryChanged(int32_t gameCount) { thread_.setGameCount(gameCount); }

void PreviewController::setSkinNoSnapshot(std::shared_ptr<const Picture> picture) {
    if (thread_.setSkinNoSnapshot(std::move(picture))) repaintPreview();
}

// Called on the slideshow thread: the preview is repainted later, on the window's thread. The
// call is queued by name, so that nothing of ours (no functor, no argument) crosses threads;
// a controller that is gone by then drops it.
void PreviewController::requestRepaint() {
    QMetaObject::invokeMethod(this, "repaintPreview", Qt::QueuedConnection);
}

void PreviewController::repaintPreview() { window_.update(area_()); }

QSize PreviewController::pictureSize() {
    QSize size;
    // A QSize never assigned in the callback stays invalid, with width and height -1.
    thread_.paint([&](const Picture& picture) { size = QSize(picture.width, picture.height); });
    return size;
}

void PreviewController::paint(QPainter& painter) {
    const QRect inset = area_().adjusted(2, 2, -2, -2);
    thread_.paint([&](const Picture& picture) {
        if (!picture.valid()) return;
        // The image wraps the picture's bytes without copying, so it is valid only inside this
        // callback.
        const QImage image(picture.pixels.data(), picture.width, picture.height,
                           qsizetype(picture.rowBytes()), QImage::Format_RGB888);
        // For example, a 200 x 150 inset and a 256 x 224 picture show the picture's top-left 200 x
        // 150 pixels.
        const QSize shown = inset.size().boundedTo(image.size());
        painter.drawImage(inset.topLeft() + QPoint(3, 1), image, QRect(QPoint(0, 0), shown));
    });
}

}  // namespace qvr
