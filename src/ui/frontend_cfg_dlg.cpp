#include "ui/frontend_cfg_dlg.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>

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

QString toText(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }
std::string toBytes(const QString& text) { return text.toLocal8Bit().toStdString(); }

// qvr.cfg keeps texts of at most 260 characters, as every reader of it expects; a longer one is
// refused here, where the user can choose again, instead of being cut when the file is written.
bool tooLong(const std::string& text) { return text.size() > kMaxPathLength; }

const std::string kPathTooLong = "The path is too long.\nQVR keeps paths of at most " +
                                 std::to_string(kMaxPathLength) + " characters.";
const std::string kSwitchesTooLong = "The additional switches are too long.\nQVR keeps at most " +
                                     std::to_string(kMaxPathLength) + " characters of them.";

bool opensForReading(const std::string& path) {
    const QFileInfo file(toText(path));
    return file.isFile() && file.isReadable();
}

}  // namespace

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
    setFixedSize(dialogUnitsX(234), dialogUnitsY(260));
    buildControls();
    showFields();
    if (firstRunMode_) findControl<QPushButton>(this, kCancel)->setText("Exit");
}

void CFrontendCfgDlg::buildControls() {
    auto* icon = placeControl<QLabel>(this, QRect(7, 7, 22, 20));
    icon->setPixmap(iconPixmap(IconId::frontendConfig, 32));

    struct PathRow {
        const char* label;
        int edit, browse;
        QLineEdit** field;
    };
    const PathRow rows[] = {{"ZSnes EXE", kEmulatorExe, kBrowseExe, &emulatorExe_},
                            {"ROM Path", kRomPath, kBrowseRom, &romPath_},
                            {"Save directory", kSaveDirectory, kBrowseSave, &saveDirectory_},
                            {"Snapshot path", kSnapshotPath, kBrowseSnapshot, &snapshotPath_}};
    int y = 7;
    for (const PathRow& row : rows) {
        placeControl<QLabel>(this, QRect(36, y, 150, 8), row.label);
        *row.field = placeControl<QLineEdit>(this, row.edit, QRect(36, y + 9, 146, 12));
        (*row.field)->setReadOnly(true);  // paths change only through Browse
        placeControl<QPushButton>(this, row.browse, QRect(186, y + 8, 41, 14), "Browse");
        y += 26;
    }
    connect(findControl<QPushButton>(this, kBrowseExe), &QPushButton::clicked, this,
            &CFrontendCfgDlg::onBrowseExecutable);
    connect(findControl<QPushButton>(this, kBrowseRom), &QPushButton::clicked, this,
            &CFrontendCfgDlg::onBrowseRomFolder);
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

    placeControl<QLabel>(this, QRect(7, 112, 200, 8), "ZSnes Additional Switches");
    extraSwitches_ = placeControl<QLineEdit>(this, kExtraSwitches, QRect(7, 121, 220, 12));
    extraSwitches_->setMaxLength(int(kMaxPathLength));

    placeControl<QLabel>(this, QRect(7, 139, 200, 8), "Slideshow Delay (seconds)");
    slideshowDelay_ =
        placeControl<QSlider>(this, kSlideshowDelay, QRect(7, 148, 190, 15), Qt::Horizontal);
    slideshowDelay_->setRange(1, 30);
    slideshowDelayValue_ =
        placeControl<QLabel>(this, kSlideshowDelayValue, QRect(201, 149, 26, 12), "X");
    slideshowDelayValue_->setAlignment(Qt::AlignCenter);
    slideshowDelayValue_->setAutoFillBackground(true);
    QPalette green = slideshowDelayValue_->palette();
    green.setColor(QPalette::WindowText, QColor(0, 225, 40));
    green.setColor(QPalette::Window, Qt::black);
    slideshowDelayValue_->setPalette(green);
    connect(slideshowDelay_, &QSlider::valueChanged, slideshowDelayValue_,
            [this](int position) { slideshowDelayValue_->setNum(position); });

    placeControl<QGroupBox>(this, QRect(7, 168, 220, 26), "Snap Image Type");
    snapImageType_ = new QButtonGroup(this);
    const std::pair<int, const char*> types[] = {
        {kBmp, "BMP"}, {kPng, "PNG"}, {kPcx, "PCX"}, {kJpg, "JPG"}};
    for (int i = 0; i < 4; ++i) {
        auto* radio = placeControl<QRadioButton>(this, types[i].first,
                                                 QRect(17 + 52 * i, 179, 40, 10), types[i].second);
        snapImageType_->addButton(radio, i);
    }

    placeControl<QGroupBox>(this, QRect(7, 198, 220, 40), "Games List Options");
    nameDisplay_ = new QButtonGroup(this);
    nameDisplay_->addButton(
        placeControl<QRadioButton>(this, kZipName, QRect(15, 209, 55, 10), "Zip Name"),
        int(NameDisplay::zipName));
    nameDisplay_->addButton(
        placeControl<QRadioButton>(this, kInternalName, QRect(72, 209, 65, 10), "Internal Name"),
        int(NameDisplay::internalName));
    scanAppendPrompt_ = placeControl<QCheckBox>(this, kScanAppendPrompt, QRect(140, 209, 84, 10),
                                                "Scan append prompt");
    showJapanese_ =
        placeControl<QCheckBox>(this, kShowJapanese, QRect(15, 223, 70, 10), "Show Jap Roms");
    showNonJapanese_ = placeControl<QCheckBox>(this, kShowNonJapanese, QRect(90, 223, 90, 10),
                                               "Show Non-Jap Roms");
    connect(showJapanese_, &QCheckBox::clicked, this,
            [this] { keepOneCountryShown(showJapanese_, showNonJapanese_); });
    connect(showNonJapanese_, &QCheckBox::clicked, this,
            [this] { keepOneCountryShown(showNonJapanese_, showJapanese_); });

    auto* ok = placeControl<QPushButton>(this, kOk, QRect(123, 242, 50, 14), "OK");
    ok->setDefault(true);
    auto* cancel = placeControl<QPushButton>(this, kCancel, QRect(177, 242, 50, 14), "Cancel");
    connect(ok, &QPushButton::clicked, this, &CFrontendCfgDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CFrontendCfgDlg::reject);
}

void CFrontendCfgDlg::showFields() {
    emulatorExe_->setText(toText(fields_.emulatorExe));
    romPath_->setText(toText(fields_.romPath));
    saveDirectory_->setText(toText(fields_.saveDirectory));
    snapshotPath_->setText(toText(fields_.snapshotPath));
    extraSwitches_->setText(toText(fields_.extraSwitches));
    slideshowDelay_->setValue(fields_.slideshowDelay);
    slideshowDelayValue_->setNum(slideshowDelay_->value());
    if (auto* type = snapImageType_->button(int(fields_.snapImageType))) type->setChecked(true);
    if (auto* name = nameDisplay_->button(int(fields_.nameDisplay))) name->setChecked(true);
    scanAppendPrompt_->setChecked(fields_.scanAppendPrompt != 0);
    showJapanese_->setChecked(fields_.showJapanese != 0);
    showNonJapanese_->setChecked(fields_.showNonJapanese != 0);
}

void CFrontendCfgDlg::readControls() {
    fields_.emulatorExe = toBytes(emulatorExe_->text());
    fields_.romPath = toBytes(romPath_->text());
    fields_.saveDirectory = toBytes(saveDirectory_->text());
    fields_.snapshotPath = toBytes(snapshotPath_->text());
    fields_.extraSwitches = toBytes(extraSwitches_->text());
    fields_.slideshowDelay = uint8_t(slideshowDelay_->value());
    if (snapImageType_->checkedId() >= 0)
        fields_.snapImageType = SnapImageType(snapImageType_->checkedId());
    if (nameDisplay_->checkedId() >= 0)
        fields_.nameDisplay = NameDisplay(nameDisplay_->checkedId());
    fields_.scanAppendPrompt = scanAppendPrompt_->isChecked();
    fields_.showJapanese = showJapanese_->isChecked();
    fields_.showNonJapanese = showNonJapanese_->isChecked();
}

// The controls are read before each picker, so that text typed into the switches survives
// the refresh that follows it.
void CFrontendCfgDlg::onBrowseExecutable() {
    readControls();
    const std::string start =
        openingExecutable_.empty() ? programFolder_ : platform::folderOf(openingExecutable_);
    if (auto chosen = pickers_.chooseFile(this, "Choose ZSNES executable",
                                          "ZSnes executable (ZSNES*.EXE)", start)) {
        if (tooLong(*chosen))
            messages_.showMessage(kPathTooLong, "Invalid ZSnes EXE");
        else
            fields_.emulatorExe = *chosen;
    }
    showFields();
}

void CFrontendCfgDlg::onBrowseRomFolder() {
    readControls();
    auto chosen = pickers_.chooseFolder(this, "Please select ROM directory", fields_.romPath);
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
    while (auto chosen = pickers_.chooseFolder(this, title, field)) {
        if (chosen->empty()) return;
        if (tooLong(*chosen)) {
            messages_.showMessage(kPathTooLong, refusalCaption);
            continue;
        }
        field = *chosen;
        if (!pickers_.isCdRomDrive(field)) {
            showFields();
            return;
        }
        messages_.showMessage(refusal, refusalCaption);
        readControls();  // the field takes back the path still shown
    }
}

// At least one of the two country filters stays ticked.
void CFrontendCfgDlg::keepOneCountryShown(QCheckBox* clicked, QCheckBox* other) {
    if (!clicked->isChecked()) other->setChecked(true);
    readControls();
}

bool CFrontendCfgDlg::validateFields() {
    struct Rule {
        bool failed;
        std::string text;
        const char* caption;
    };
    const Rule rules[] = {
        {!fields_.emulatorExe.empty() && !opensForReading(fields_.emulatorExe),
         "You must specify a valid ZSnes EXE!", "Invalid ZSnes EXE"},
        {fields_.emulatorExe.empty(), "You must specify a ZSnes EXE", "Invalid ZSnes EXE"},
        {fields_.romPath.empty(), "You must specify a ROM path", "Invalid ROM path"},
        {fields_.saveDirectory.empty(), "You must specify a Save path", "Invalid Save path"},
        {fields_.snapshotPath.empty(), "You must specify a Snap path", "Invalid Snap path"},
        // The first-run folders lie in the working folder, whose path may be long already.
        {tooLong(fields_.emulatorExe), kPathTooLong, "Invalid ZSnes EXE"},
        {tooLong(fields_.romPath), kPathTooLong, "Invalid ROM path"},
        {tooLong(fields_.saveDirectory), kPathTooLong, "Invalid Save path"},
        {tooLong(fields_.snapshotPath), kPathTooLong, "Invalid Snap path"},
        {tooLong(fields_.extraSwitches), kSwitchesTooLong, "Invalid switches"},
    };
    for (const Rule& rule : rules) {
        if (rule.failed) {
            messages_.showMessage(rule.text, rule.caption);
            return false;
        }
    }
    return true;
}

void CFrontendCfgDlg::accept() {
    readControls();
    if (!validateFields()) return;
    createFolderPath(fields_.saveDirectory);
    createFolderPath(fields_.snapshotPath);
    QDialog::accept();
}

}  // namespace qvr
