/*
 * Swaps the main window's game list for a progress bar and a caption, each found by id in the
 * window, and back again. showList hides only the bar, so a caption shown by show stays until
 * hideCaption takes it away.
 */
#include "ui/progress_view.h"

#include <QCoreApplication>
#include <QProgressBar>

#include "ui/control_ids.h"

namespace qvr {

using namespace main_ids;

void ProgressView::show(int captionId) {
    findControl(&window_, kGameList)->hide();
    findControl(&window_, kProgress)->show();
    findControl(&window_, captionId)->show();
    // repaint paints at once rather than queueing a paint, so the bar is on screen before the
    // caller's work begins.
    window_.repaint();
}

void ProgressView::setRange(int maximum) {
    auto* progress = findControl<QProgressBar>(&window_, kProgress);
    progress->setRange(0, maximum);
    progress->setValue(0);
}

void ProgressView::setPosition(int position) {
    findControl<QProgressBar>(&window_, kProgress)->setValue(position);
}

void ProgressView::keepAlive() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressView::hideCaption(int captionId) { findControl(&window_, captionId)->hide(); }

void ProgressView::showList() {
    findControl(&window_, kProgress)->hide();
    findControl(&window_, kGameList)->show();
}

}  // namespace qvr
