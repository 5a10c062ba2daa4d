#include "ui/skin_controller.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "platform/file_system.h"
#include "skin/skin_dat.h"
#include "skin/skin_package.h"
#include "skin/skin_work_folder.h"
#include "ui/control_ids.h"
#include "ui/main_window_layout.h"
#include "ui/picture_image.h"
#include "ui/skin_art.h"
#include "ui/skin_dlg.h"

namespace qvr {
namespace {

using namespace main_ids;

// The keyboard focus on an owner-drawn button: a dotted frame just inside the picture, black dots
// on white, so that it reads on any picture and on none.
void drawFocusMark(QWidget& button, QSize picture) {
    const QSize size = picture.isEmpty() ? button.size() : picture.boundedTo(button.size());
    const QRect frame = QRect(QPoint(0, 0), size).adjusted(2, 2, -3, -3);
    if (frame.width() < 2 || frame.height() < 2) return;
    QPainter painter(&button);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(frame);
}

QPixmap pixmapOf(const SkinPicture& picture) {
    return picture.picture ? QPixmap::fromImage(imageOf(*picture.picture)) : QPixmap();
}

}  // namespace

SkinController::SkinController(QWidget& window, SkinnedWindow& look, AppState& app,
                               MessageSink& messages, PreviewController& preview)
    : QObject(&window),
      window_(window),
      look_(look),
      app_(app),
      messages_(messages),
      preview_(preview) {
    for (int id : kSkinButtons) findControl(&window_, id)->installEventFilter(this);
}

void SkinController::installBundledSkins() {
    installBundledSkinPackages(app_.settings().skinsDirectory, bundledSkins());
}

void SkinController::applySkin(bool reapplyFlip, bool readColours) {
    AppState& state = app_;
    const FrontendSettings& settings = state.settings();
    const std::string folder = skinWorkFolder(settings.saveDirectory);
    const SkinWorkFolderResult refilled = refillSkinWorkFolder(folder, skinPackagePath(settings));
    // A work folder that could not be filled (a full disk, a link in its place) says nothing of
    // the skin: the window keeps its look and the user's colours, which qvr.cfg keeps too.
    if (refilled != SkinWorkFolderResult::filled && refilled != SkinWorkFolderResult::unreadable) {
        showPlainButtons();
        return;
    }
    const std::optional<LoadedSkin> skin = loadSkin(folder, snapshotFormat(settings));
    // Only a skin without a description at all takes white text; one whose description is there
    // but cannot be read is treated as the passing failure it most likely is.
    if (!skin && platform::resolveName(folder, kSkinDatName)) {
        showPlainButtons();
        return;
    }
    if (!skin) {
        ColourScheme& scheme = state.config.colourScheme;
        std::fill_n(scheme.bytes.begin(), 3 * ColourScheme::kComponents, uint8_t(255));
        look_.applyColourScheme();
        showPlainButtons();
        return;
    }
    look_.setToolTipTexts(skin->toolTips);
    releasePictures();
    takePictures(skin->pictures);
    if (reapplyFlip && settings.flipState == kFlippedLayout) this->reapplyFlip();
    takeColours(*skin, readColours || state.firstRunMode);
    window_.update(findControl(&window_, kBackground)->geometry());
}

void SkinController::showPlainButtons() {
    ownerDrawn_.fill(false);
    for (int id : kSkinButtons) findControl(&window_, id)->update();
}

void SkinController::releasePictures() {
    for (QPixmap& picture : pixmaps_) picture = QPixmap();
    look_.setBackgroundPicture(QImage());
    look_.setLogoPicture(QPixmap());
}

void SkinController::takePictures(const SkinPictures& pictures) {
    const SkinPicture& background = pictures[SkinPictureId::main];
    look_.setBackgroundPicture(background.picture ? imageOf(*background.picture) : QImage());
    for (size_t button = 0; button < kSkinButtonCount; ++button) {
        const SkinPicture& up = pictures[upPictureOf(button)];
        pixmap(upPictureOf(button)) = pixmapOf(up);
        pixmap(downPictureOf(button)) = pixmapOf(pictures[downPictureOf(button)]);
        ownerDrawn_[button] = up.fileFound;
        findControl(&window_, kSkinButtons[button])->update();
    }
    placeLogo(pictures[SkinPictureId::logo]);
    const SkinPicture& nosnap = pictures[SkinPictureId::nosnap];
    preview_.setSkinNoSnapshot(nosnap.picture ? std::make_shared<const Picture>(*nosnap.picture)
                                              : nullptr);
}

// The logo's control takes the logo's size, centred on the control panel's area.
void SkinController::placeLogo(const SkinPicture& logo) {
    if (!logo.picture) return;
    const QSize size(logo.picture->width, logo.picture->height);
    const QPoint topLeft = kLogoCentre - QPoint(size.width() / 2, size.height() / 2);
    findControl(&window_, kLogo)->setGeometry(QRect(topLeft, size));
    look_.setLogoPicture(pixmapOf(logo));
}

// A skin applied to a flipped window: its background mirrored, its logo on the left column.
void SkinController::reapplyFlip() {
    look_.setBackgroundPicture(look_.backgroundPicture().mirrored(true, false));
    QWidget* logo = findControl(&window_, kLogo);
    logo->move(logo->pos() + QPoint(kRightColumnFlipMove, 0));
}

void SkinController::takeColours(const LoadedSkin& skin, bool readColours) {
    if (!skin.coloursFileFound) return;
    if (readColours && skin.colours) {
        app_.config.colourScheme = *skin.colours;
        look_.applyColourScheme();
    }
    look_.applyToolTipColours();
}

void SkinController::onSkins() {
    FrontendSettings& settings = app_.settings();
    CSkinDlg dialog(settings, app_.config.colourScheme, messages_, &window_);
    if (dialog.exec() != QDialog::Accepted) return;
    settings.skinFile = dialog.skinFile();
    settings.skinName = dialog.skinName();
    applySkin(true, true);
}

// Owner-drawn buttons: the down picture while pressed, else the up picture, both at the button's
// top-left corner with the up picture's size. A missing picture leaves the button undrawn.
bool SkinController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint) return false;
    const auto* found = std::find_if(kSkinButtons.begin(), kSkinButtons.end(), [&](int id) {
        return watched->objectName() == controlName(id);
    });
    const size_t button = size_t(found - kSkinButtons.begin());
    if (found == kSkinButtons.end() || !ownerDrawn_[button]) return false;
    auto* widget = static_cast<QPushButton*>(watched);
    const QPixmap& up = pixmap(upPictureOf(button));
    const QPixmap& shown = widget->isDown() ? pixmap(downPictureOf(button)) : up;
    if (!up.isNull() && !shown.isNull()) {
        QPainter painter(widget);
        painter.drawPixmap(QPoint(0, 0), shown, QRect(QPoint(0, 0), up.size()));
    }
    if (widget->hasFocus()) drawFocusMark(*widget, up.size());
    return true;
}

}  // namespace qvr
