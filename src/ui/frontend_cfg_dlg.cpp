/*
 * Edits a copy of the front-end settings through a table of controls built from kRows. Each browse
 * handler reads the controls into the copy, runs a picker, checks what was chosen and shows the
 * copy again. accept reads the controls, checks the copy against a list of rules and creates the
 * save and snapshot folders before closing. Messages go through a MessageSink and file and folder
 * choices through a PathPicker. Both are held by reference, so they must outlive the dialog.
 */
#include "ui/frontend_cfg_dlg.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "archive/folder_path.h"
#include "model/user_interaction.h"
#include "platform/file_system.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui/path_picker.h"
#include "ui/program_art.h"

namespace qvr {
namespace {

using namespace frontend_cfg_ids;

// Paths are held as std::string in the local 8-bit encoding and turned into QString only where Qt
// needs one.
QString toText(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

// qvr.cfg keeps texts of at most 260 characters, as every reader of it expects; a longer one is
// refused here, where the user can choose again, instead of being cut when the file is written.
bool tooLong(const std::string& text) { return text.size() > kMaxPathLength; }

// Built from kMaxPathLength, so the message states the same limit that tooLong checks.
const std::string kPathTooLong = "The path is too long.\nQVR keeps paths of at most " +
                                 std::to_string(kMaxPathLength) + " characters.";
const std::string kSwitchesTooLong = "The additional switches are too long.\nQVR keeps at most " +
                                     std::to_string(kMaxPathLength) + " characters of them.";

// A folder, a missing file and a file without read permission all fail.
bool opensForReading(const std::string& path) {
    const QFileInfo file(toText(path));
    return file.isFile() && file.isReadable();
}

// A save folder that is the ROM folder would give a game's save archive the name of its ROM
// archive, and pack a raw ROM as one of its save files.
const std::string kSaveIsRomPath =
    "The Save path must not be the ROM path:\nthe save files would replace the ROMs.";

using Row = ControlRow<FrontendSettings>;
using K = ControlKind;
using S = FrontendSettings;

// In the order of the tab key.
const Row kRows[] = {
    {0, K::label, "ZSnes EXE", {36, 7, 150, 8}},
    {kEmulatorExe, K::pathText, "", {36, 16, 146, 12}, controlField<&S::emulatorExe>()},
    {kBrowseExe, K::button, "Browse", {186, 15, 41, 14}},
    {0, K::label, "ROM Path", {36, 33, 150, 8}},
    {kRomPath, K::pathText, "", {36, 42, 146, 12}, controlField<&S::romPath>()},
    {kBrowseRom, K::button, "Browse", {186, 41, 41, 14}},
    {0, K::label, "Save directory", {36, 59, 150, 8}},
    {kSaveDirectory, K::pathText, "", {36, 68, 146, 12}, controlField<&S::saveDirectory>()},
    {kBrowseSave, K::button, "Browse", {186, 67, 41, 14}},
    {0, K::label, "Snapshot path", {36, 85, 150, 8}},
    {kSnapshotPath, K::pathText, "", {36, 94, 146, 12}, controlField<&S::snapshotPath>()},
    {kBrowseSnapshot, K::button, "Browse", {186, 93, 41, 14}},
    {0, K::label, "ZSnes Additional Switches", {7, 112, 200, 8}},
    {kExtraSwitches,
     K::text,
     "",
     {7, 121, 220, 12},
     controlField<&S::extraSwitches>(),
     {.maximum = int(kMaxPathLength)}},
    {0, K::label, "Slideshow Delay (seconds)", {7, 139, 200, 8}},
    {kSlideshowDelay,
     K::slider,
     "",
     {7, 148, 190, 15},
     controlField<&S::slideshowDelay>(),
     {.minimum = 1, .maximum = 30, .valueLabel = kSlideshowDelayValue}},
    {kSlideshowDelayValue, K::valueLabel, "X", {201, 149, 26, 12}},
    {0, K::group, "Snap Image Type", {7, 168, 220, 26}},
    {kBmp,
     K::radio,
     "BMP",
     {17, 179, 40, 10},
     controlField<&S::snapImageType>(),
     {.value = int(SnapImageType::bmp)}},
    {kPng,
     K::radio,
     "PNG",
     {69, 179, 40, 10},
     controlField<&S::snapImageType>(),
     {.value = int(SnapImageType::png)}},
    {kPcx,
     K::radio,
     "PCX",
     {121, 179, 40, 10},
     controlField<&S::snapImageType>(),
     {.value = int(SnapImageType::pcx)}},
    {kJpg,
     K::radio,
     "JPG",
     {173, 179, 40, 10},
     controlField<&S::snapImageType>(),
     {.value = int(SnapImageType::jpg)}},
    {0, K::group, "Games List Options", {7, 198, 220, 40}},
    {kZipName,
     K::radio,
     "Zip Name",
     {15, 209, 55, 10},
     controlField<&S::nameDisplay>(),
     {.value = int(NameDisplay::zipName)}},
    {kInternalName,
     K::radio,
     "Internal Name",
     {72, 209, 65, 10},
     controlField<&S::nameDisplay>(),
     {.value = int(NameDisplay::internalName)}},
    {kScanAppendPrompt,
     K::check,
     "Scan append prompt",
     {140, 209, 84, 10},
     controlField<&S::scanAppendPrompt>()},
    {kShowJapanese, K::check, "Show Jap Roms", {15, 223, 70, 10}, controlField<&S::showJapanese>()},
    {kShowNonJapanese,
     K::check,
     "Show Non-Jap Roms",
     {90, 223, 90, 10},
     controlField<&S::showNonJapanese>()},
    {kOk, K::button, "OK", {123, 242, 50, 14}},
    {kCancel, K::button, "Cancel", {177, 242, 50, 14}},
};

}  // namespace

// openingExecutable_ keeps the executable path as it was when the dialog opened, so the executable
// picker starts from that folder however the field changes meanwhile.
CFrontendCfgDlg::CFrontendCfgDlg(const FrontendSettings& settings, bool firstRunMode,
                                 std::string programFolder, MessageSink& messages,
                                 PathPicker& pickers, QWidget* parent)
    : QDialog(parent),
      fields_(settings),
      firstRunMode_(firstRunMode),
      programFolder_(std::move(programFolder)),
      openingExecutable_(settings.emulatorExe),
      messages_(messages),
      pickers_(pickers) {
    setWindowTitle("QVR Configuration");
    setFont(dialogFont());
    // A fixed size, so the controls placed at their kRows coordinates keep their layout.
    setFixedSize(dialogUnitsX(234), dialogUnitsY(260));
    buildControls();
    showFields();
    // In first-run mode the cancel button reads Exit, but it is still connected to reject.
    if (firstRunMode_) findControl<QPushButton>(this, kCancel)->setText("Exit");
}

void CFrontendCfgDlg::buildControls() {
    auto* icon = placeControl<QLabel>(this, QRect(7, 7, 22, 20));
    icon->setPixmap(iconPixmap(IconId::frontendConfig, 32));
    // The lookups below find controls by the identifiers in kRows, so the table must be built
    // before them.
    table_ = std::make_unique<ControlTable<FrontendSettings>>(this, kRows);

    connect(findControl<QPushButton>(this, kBrowseExe), &QPushButton::clicked, this,
            &CFrontendCfgDlg::onBrowseExecutable);
    connect(findControl<QPushButton>(this, kBrowseRom), &QPushButton::clicked, this,
            &CFrontendCfgDlg::onBrowseRomFolder);
    // The lambda hands fields_.saveDirectory by reference, and browseWritableFolder writes the
    // accepted folder straight into it.
    connect(findControl<QPushButton>(this, kBrowseSave), &QPushButton::clicked, this, [this] {
        browseWritableFolder(fields_.saveDirectory, "Please select Save directory",
                             "You must specify a Save path\nthat is writeable (not a CD-ROM)",
                             "Invalid Save path!");
    });
    connect(findControl<QPushButton>(this, kBrowseSnapshot), &QPushButton::clicked, this, [this] {
        browseWritableFolder(fields_.snapshotPath, "Please select Snapshot directory",
                             "You must specify a Snapshot path\nthat is writeable (not a CD-ROM)",
                             "Invalid Snapshot path!");
    });

    auto* japanese = findControl<QCheckBox>(this, kShowJapanese);
    auto* nonJapanese = findControl<QCheckBox>(this, kShowNonJapanese);
    // Each lambda passes the box just clicked first and the other box second.
    connect(japanese, &QCheckBox::clicked, this,
            [this, japanese, nonJapanese] { keepOneCountryShown(japanese, nonJapanese); });
    connect(nonJapanese, &QCheckBox::clicked, this,
            [this, japanese, nonJapanese] { keepOneCountryShown(nonJapanese, japanese); });

    auto* ok = findControl<QPushButton>(this, kOk);
    // As the default button, OK is pressed by Enter in any field, and so runs accept's checks.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CFrontendCfgDlg::accept);
    connect(findControl<QPushButton>(this, kCancel), &QPushButton::clicked, this,
            &CFrontendCfgDlg::reject);
}

void CFrontendCfgDlg::showFields() { table_->show(fields_); }

void CFrontendCfgDlg::readControls() { table_->read(fields_); }

// The controls are read before each picker, so that text typed into the switches survives
// the refresh that follows it.
void CFrontendCfgDlg::onBrowseExecutable() {
    readControls();
    // With no executable when the dialog opened, the picker starts in the program folder.
    // Otherwise it starts in the folder holding that executable.
    const std::string start =
        openingExecutable_.empty() ? programFolder_ : platform::folderOf(openingExecutable_);
    if (auto chosen = pickers_.chooseFile(this, "Choose ZSNES executable",
                                          "ZSnes executable (ZSNES*.EXE)", start)) {
        // A path that is too long is refused with a message, and the field keeps its old value.
        if (tooLong(*chosen))
            messages_.showMessage(kPathTooLong, "Invalid ZSnes EXE");
        else
            fields_.emulatorExe = *chosen;
    }
    // Runs even when the picker is cancelled. fields_ then holds just what was read from the
    // controls.
    showFields();
}

void CFrontendCfgDlg::onBrowseRomFolder() {
    readControls();
    auto chosen = pickers_.chooseFolder(this, "Please select ROM directory", fields_.romPath);
    // A cancelled picker and an empty choice both leave the field as it was. A path that is too
    // long is refused once, and the picker is not shown again.
    if (chosen && tooLong(*chosen)) {
        messages_.showMessage(kPathTooLong, "Invalid ROM path");
    } else if (chosen && !chosen->empty()) {
        fields_.romPath = *chosen;
        showFields();
    }
}

// A folder that must be writeable: one on a CD-ROM is refused and the picker shown again, and so
// is a path too long to keep.
void CFrontendCfgDlg::browseWritableFolder(std::string& field, const QString& title,
                                           const char* refusal, const char* refusalCaption) {
    readControls();
    // The loop ends when the picker is cancelled. Each refusal reopens the picker, starting at the
    // folder the field holds.
    while (auto chosen = pickers_.chooseFolder(this, title, field)) {
        if (chosen->empty()) return;
        if (tooLong(*chosen)) {
            messages_.showMessage(kPathTooLong, refusalCaption);
            continue;
        }
        field = *chosen;
        // The field already holds the chosen path while it is tested, so a refused CD-ROM path is
        // written there for a moment.
        if (!pickers_.isCdRomDrive(field)) {
            showFields();
            return;
        }
        // showFields was not called, so the control still shows the earlier path, and the next
        // picker starts from it.
        messages_.showMessage(refusal, refusalCaption);
        readControls();  // the field takes back the path still shown
    }
}

// At least one of the two country filters stays ticked.
void CFrontendCfgDlg::keepOneCountryShown(QCheckBox* clicked, QCheckBox* other) {
    // If the user unticks the last ticked box, the other box is ticked again. readControls then
    // stores both boxes in fields_.
    if (!clicked->isChecked()) other->setChecked(true);
    readControls();
}

bool CFrontendCfgDlg::validateFields() {
    struct Rule {
        bool failed;
        std::string text;
        const char* caption;
    };
    // Every condition is evaluated when this array is built, including the file check. The
    // unreadable-executable rule needs a non-empty path, so an empty one falls through to the next
    // rule. For example, romPath "roms" and a saveDirectory of the program folder joined with
    // "roms" resolve to the same folder and are refused. The length rules come last, so an empty
    // path is reported before a long one elsewhere.
    const Rule rules[] = {
        {!fields_.emulatorExe.empty() && !opensForReading(fields_.emulatorExe),
         "You must specify a valid ZSnes EXE!", "Invalid ZSnes EXE"},
        {fields_.emulatorExe.empty(), "You must specify a ZSnes EXE", "Invalid ZSnes EXE"},
        {fields_.romPath.empty(), "You must specify a ROM path", "Invalid ROM path"},
        {fields_.saveDirectory.empty(), "You must specify a Save path", "Invalid Save path"},
        {fields_.snapshotPath.empty(), "You must specify a Snap path", "Invalid Snap path"},
        {platform::sameFolder(inProgramFolder(fields_.romPath),
                              inProgramFolder(fields_.saveDirectory)),
         kSaveIsRomPath, "Invalid Save path"},
        // The first-run folders lie in the working folder, whose path may be long already.
        {tooLong(fields_.emulatorExe), kPathTooLong, "Invalid ZSnes EXE"},
        {tooLong(fields_.romPath), kPathTooLong, "Invalid ROM path"},
        {tooLong(fields_.saveDirectory), kPathTooLong, "Invalid Save path"},
        {tooLong(fields_.snapshotPath), kPathTooLong, "Invalid Snap path"},
        {tooLong(fields_.extraSwitches), kSwitchesTooLong, "Invalid switches"},
    };
    // Only the first failing rule is reported, so each press of OK shows at most one message.
    for (const Rule& rule : rules) {
        if (rule.failed) {
            messages_.showMessage(rule.text, rule.caption);
            return false;
        }
    }
    return true;
}

std::string CFrontendCfgDlg::inProgramFolder(const std::string& path) const {
    // An absolute path is returned as it is. A relative one such as "saves" becomes programFolder_
    // joined with "saves".
    return platform::isAbsolutePath(path) ? path : platform::joinPath(programFolder_, path);
}

void CFrontendCfgDlg::accept() {
    // Reading first means text typed into the controls, not only picked paths, is checked.
    readControls();
    // On a failed rule the dialog stays open with the fields as typed.
    if (!validateFields()) return;
    // The folders are created only once every rule passes, and before the dialog closes.
    createFolderPath(fields_.saveDirectory);
    createFolderPath(fields_.snapshotPath);
    QDialog::accept();
}

}  // namespace qvr
