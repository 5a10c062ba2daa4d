#pragma once
// The progress bar that stands in for the game list while a scan or a compression runs, with the
// caption that says which ("Scanning... Please Wait...", "Compressing... Please Wait..."). The
// window keeps painting meanwhile and takes no input.
#include <QWidget>

namespace qvr {

class ProgressView {
public:
    explicit ProgressView(QWidget& window) : window_(window) {}

    // The game list makes way for the progress bar and the caption `captionId`; the window is
    // repainted.
    void show(int captionId);
    // A new range, the bar back at its start.
    void setRange(int maximum);
    void setPosition(int position);
    // The window's events are processed, painting included; its input waits.
    void keepAlive();
    // The caption goes; the bar stays until the list comes back.
    void hideCaption(int captionId);
    // The bar goes and the game list is back.
    void showList();
    void repaint() { window_.repaint(); }

private:
    QWidget& window_;
};

}  // namespace qvr
