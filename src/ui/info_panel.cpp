#include "ui/info_panel.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>
#include <QWheelEvent>

namespace qvr {

InfoPanel::InfoPanel(QWidget* parent) : QPlainTextEdit(parent) {
    // Thirteen lines of the dialog font just fit, without a frame or scroll bars.
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed display beside its legend: it takes no focus, no selection and no scrolling, so
    // that no value ever moves away from its label.
    setFocusPolicy(Qt::NoFocus);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void InfoPanel::showValues(const QStringList& values) {
    values_ = values;
    const int width = contentsRect().width() - 2 * int(document()->documentMargin());
    QStringList shown;
    shown.reserve(values.size());
    for (const QString& value : values)
        shown.push_back(fontMetrics().elidedText(value, Qt::ElideRight, width));
    setPlainText(shown.join('\n'));
}

QRectF InfoPanel::lineRect(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    return blockBoundingGeometry(block).translated(contentOffset());
}

// Whatever asks the panel to scroll, its first line stays at the top.
void InfoPanel::scrollContentsBy(int, int) {
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void InfoPanel::wheelEvent(QWheelEvent* event) { event->ignore(); }

bool InfoPanel::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            event->accept();  // a click on the values is not one on the window's surface
            return true;
        case QEvent::ToolTip:
            break;
        default:
            return QPlainTextEdit::viewportEvent(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QTextBlock block = cursorForPosition(help->pos()).block();
    const int index = block.blockNumber();
    const bool elided = lineRect(index).contains(help->pos()) && index < values_.size() &&
                        block.text() != values_[index];
    if (elided)
        QToolTip::showText(help->globalPos(), values_[index].trimmed(), viewport());
    else
        QToolTip::hideText();
    return true;
}

}  // namespace qvr
