#include "ui/message_box_sink.h"

#include <QMessageBox>

#include "ui/dialog_layout.h"

namespace qvr {
namespace {

// Message texts break lines with "\n", "\r\n" or a lone "\r", as the system's message box does.
QString messageText(const std::string& text) {
    QString converted = QString::fromLocal8Bit(text);
    converted.replace("\r\n", "\n");
    converted.replace('\r', '\n');
    return converted;
}

int runMessageBox(QWidget* owner, QMessageBox::Icon icon, const std::string& text,
                  const std::string& caption, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QString::fromLocal8Bit(caption), messageText(text), buttons,
                    shownOwner(owner));
    box.setTextFormat(Qt::PlainText);  // a file name with '<' in it stays text
    return box.exec();
}

}  // namespace

void MessageBoxSink::showMessage(const std::string& text, const std::string& caption) {
    runMessageBox(owner_, QMessageBox::NoIcon, text, caption, QMessageBox::Ok);
}

bool MessageBoxSink::askYesNo(const std::string& text, const std::string& caption) {
    return runMessageBox(owner_, QMessageBox::Question, text, caption,
                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace qvr
