#pragma once
// The snapshot preview of the main window: it starts and ends the slideshow thread, hands it
// the selected game and the snapshot settings, turns its repaint requests into queued repaints
// of the preview area, and paints the preview picture.
#include <QObject>
#include <QPainter>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/preview_thread.h"
#include "app/snapshot_files.h"

namespace qvr {

class PreviewController : public QObject {
    Q_OBJECT

public:
    // `area` gives the preview control's rectangle in the window, where it is at the time. The
    // controller is a child of the window.
    PreviewController(QWidget& window, SharedSignals& signals, std::function<QRect()> area);

    // StartPreviewThread: once, after the library has been loaded and the skin applied.
    void start(const AppState& app);
    // The close request has released StopPreviewSignal: waits until the thread has ended.
    void waitForEnd();

    // The selected game's file name, handed over to the slideshow thread.
    void handOver(const std::string& fileName);
    // The game last handed over, and whether the preview shows the no-snapshot picture.
    std::string handedOver() { return thread_.handedOver(); }
    bool showsNoSnapshot() { return thread_.showsNoSnapshot(); }
    // The size of the picture the preview shows; empty while it shows none.
    QSize pictureSize();
    // After a hand-over: the slideshow starts again from the first snapshot (SelectionSignal).
    void selectionChanged();
    void settingsChanged(const AppState& app);
    void libraryChanged(int32_t gameCount);
    // The skin's no-snapshot picture (null: the program's own). A preview that shows the
    // no-snapshot picture shows the new one at once.
    void setSkinNoSnapshot(std::shared_ptr<const Picture> picture);

    // Draws the preview picture, held by the slideshow thread meanwhile: at the preview's
    // rectangle inset by 2 pixels, moved 3 pixels right and 1 down, clipped to the inset size;
    // never scaled.
    void paint(QPainter& painter);

private Q_SLOTS:
    // The preview area is repainted, without erasing.
    void repaintPreview();

private:
    void requestRepaint();

    QWidget& window_;
    SharedSignals& signals_;
    std::function<QRect()> area_;
    DiskSnapshotFiles files_;
    bool started_ = false;
    PreviewThread thread_;  // last: it ends before what it uses goes
};

// The program's own no-snapshot picture as a picture buffer.
Picture builtInNoSnapshotPicture();

}  // namespace qvr
