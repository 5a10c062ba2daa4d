/*
 * The skin chooser: the constructor copies what it needs from the settings and lists the skins
 * folder, then the controls are laid out and the current skin selected. Each change of row
 * refreshes the author box; accept records the chosen entry for the caller to read, and the
 * Colours.dat button writes the scheme it was given into the skins folder.
 */
#include "ui/skin_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "model/user_interaction.h"
#include "platform/file_system.h"
#include "skin/colours_file.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"

namespace qvr {
namespace {

using namespace skin_ids;

// Skin names and authors are taken as bytes in the local 8-bit encoding.
QString toText(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

}  // namespace

CSkinDlg::CSkinDlg(const FrontendSettings& settings, const ColourScheme& colourScheme,
                   MessageSink& messages, QWidget* parent)
    : QDialog(parent),
      entries_(listSkins(settings.skinsDirectory)),
      skinFile_(settings.skinFile),
      skinName_(settings.skinName),
      skinsDirectory_(settings.skinsDirectory),
      colourScheme_(colourScheme),
      messages_(messages) {
    setWindowTitle("QVR Skin Setup");
    setFont(dialogFont());
    setFixedSize(dialogUnitsX(196), dialogUnitsY(150));
    // The controls must exist before fillList, which writes into list_ and author_.
    buildControls();
    fillList();
}

void CSkinDlg::buildControls() {
    placeControl<QLabel>(this, QRect(7, 6, 126, 8), "Available Skins");
    list_ = placeControl<QListWidget>(this, kSkinList, QRect(7, 16, 126, 98));
    placeControl<QLabel>(this, QRect(7, 120, 126, 8), "Skin Author");
    author_ = placeControl<QLineEdit>(this, kAuthor, QRect(7, 130, 126, 13));
    author_->setReadOnly(true);
    author_->setAlignment(Qt::AlignCenter);

    auto* ok = placeControl<QPushButton>(this, kOk, QRect(140, 16, 50, 14), "OK");
    ok->setDefault(true);
    auto* coloursDat =
        placeControl<QPushButton>(this, kColoursDat, QRect(140, 34, 50, 14), "Colours.dat");
    auto* cancel = placeControl<QPushButton>(this, kCancel, QRect(140, 52, 50, 14), "Cancel");
    connect(ok, &QPushButton::clicked, this, &CSkinDlg::accept);
    connect(coloursDat, &QPushButton::clicked, this, &CSkinDlg::onColoursDat);
    connect(cancel, &QPushButton::clicked, this, &CSkinDlg::reject);
    // Connected before fillList sets a row; fillList also calls showAuthor itself, which covers
    // the case where no row is set and no signal fires.
    connect(list_, &QListWidget::currentRowChanged, this, &CSkinDlg::showAuthor);
}

// The entries come sorted; the current skin is looked for from the second entry on.
void CSkinDlg::fillList() {
    for (const SkinListEntry& entry : entries_) list_->addItem(toText(entry.displayName));
    if (const auto index = findSkinEntry(entries_, skinName_)) list_->setCurrentRow(int(*index));
    showAuthor();
}

void CSkinDlg::showAuthor() {
    const int row = list_->currentRow();
    // A row of -1 means nothing is selected and is checked before indexing; an entry without an
    // author clears the box.
    const bool hasAuthor = row >= 0 && entries_[size_t(row)].author;
    author_->setText(hasAuthor ? toText(*entries_[size_t(row)].author) : QString());
}

void CSkinDlg::accept() {
    // With no skins listed there is nothing to choose, so skinFile_ and skinName_ keep the values
    // taken from the settings.
    if (entries_.empty()) return QDialog::accept();
    const int row = list_->currentRow();
    if (row < 0) return QDialog::reject();
    const SkinListEntry& chosen = entries_[size_t(row)];
    skinFile_ = chosen.zipFile;
    // substr caps the stored name at kMaxSkinNameLength bytes; a shorter name is kept whole.
    skinName_ = chosen.displayName.substr(0, kMaxSkinNameLength);
    QDialog::accept();
}

// The colours are kept beside the skins, named after the current skin: the skin work folder
// is emptied at every change of skin and at close.
void CSkinDlg::onColoursDat() {
    // The dump's name comes from skinFile_, which until OK still holds the settings' skin, not the
    // row now selected.
    const std::string name = coloursDumpName(skinFile_);
    // The path shown is the name as found on disk when resolveName finds it, otherwise the plain
    // joined path.
    if (writeColoursFile(skinsDirectory_, colourScheme_, name) == ColoursFileResult::written)
        messages_.showMessage("Current colours successfully dumped:\r\"" +
                                  platform::resolveName(skinsDirectory_, name)
                                      .value_or(platform::joinPath(skinsDirectory_, name)) +
                                  "\"",
                              "Create Colours.dat");
    else
        messages_.showMessage("Error!\rCould not create colours file!", "Create Colours.dat");
}

}  // namespace qvr
