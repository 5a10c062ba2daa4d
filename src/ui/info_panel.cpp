#include "ui/info_panel.h"

#include <QHelpEvent>
#include <QTextBlock>
#include <QToolTip>

namespace qvr {

InfoPanel::InfoPanel(QWidget* parent) : QPlainTextEdit(parent) {
    // Thirteen lines of the dialog font just fit, without a frame or scroll bars.
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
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

bool InfoPanel::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QPlainTextEdit::viewportEvent(event);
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
