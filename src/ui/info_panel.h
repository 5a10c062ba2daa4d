#pragma once
// The information values (control 1003): one value a line, each beside its label in the legend
// (control 1015). A value too wide for the panel is elided, never wrapped, so that no line
// slides away from its label; the whole value is the tooltip of its line. The panel never
// scrolls and never takes the focus.
#include <QPlainTextEdit>
#include <QStringList>

namespace qvr {

class InfoPanel : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit InfoPanel(QWidget* parent = nullptr);

    // One value a line, in the legend's order; an empty list empties the panel.
    void showValues(const QStringList& values);
    const QStringList& values() const { return values_; }
    // Where line `line` (from 0) stands, in the coordinates of the viewport.
    QRectF lineRect(int line) const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QStringList values_;
};

}  // namespace qvr
