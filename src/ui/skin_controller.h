#pragma once
// The main window's skin: applying the current skin package (its tooltip texts, pictures and
// colours), the skin dialog behind the Skins button, the control-panel buttons drawn from the
// skin's pictures, and the skins that come with QVR.
#include <QObject>
#include <QPixmap>
#include <array>

#include "app/app_state.h"
#include "model/user_interaction.h"
#include "skin/skin_loader.h"
#include "ui/preview_controller.h"
#include "ui/skinned_window.h"

namespace qvr {

class SkinController : public QObject {
    Q_OBJECT

public:
    // The window's controls exist already; the settings are read when a skin is applied. `look`
    // is the window's side of it; the skin's no-snapshot picture goes to `preview`.
    SkinController(QWidget& window, SkinnedWindow& look, AppState& app, MessageSink& messages,
                   PreviewController& preview);

    // The skin named in the settings: the work folder is refilled from its package, then its
    // tooltips, pictures and colours are taken. A skin without skin.dat (or whose package is
    // missing or damaged) turns every foreground colour white and the panel buttons plain,
    // keeping the pictures it had; one that cannot be extracted (a full save folder) only plains
    // the buttons and changes no colour. `reapplyFlip`: a flipped window gets its new background
    // mirrored and its logo moved to the left-hand column. `readColours`: the skin's colours.dat
    // replaces the colours (at the first run it always does).
    void applySkin(bool reapplyFlip, bool readColours);
    // The Skins button: the skin dialog, and on OK the chosen skin.
    void onSkins();
    // A skins folder without DEFAULT.ZIP gets the skins drawn by QVR that it lacks.
    void installBundledSkins();
    // The pictures of the current skin go (the window's background and logo too).
    void releasePictures();

    // A panel button, in picture order, is drawn from the skin's pictures.
    bool ownerDrawn(size_t button) const { return ownerDrawn_[button]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPlainButtons();
    void takePictures(const SkinPictures& pictures);
    void placeLogo(const SkinPicture& logo);
    void reapplyFlip();
    void takeColours(const LoadedSkin& skin, bool readColours);
    QPixmap& pixmap(SkinPictureId id) { return pixmaps_[size_t(id)]; }

    QWidget& window_;
    SkinnedWindow& look_;
    AppState& app_;
    MessageSink& messages_;
    PreviewController& preview_;
    // The device bitmaps of the twenty button pictures (the rest stay empty).
    std::array<QPixmap, kSkinPictureCount> pixmaps_;
    std::array<bool, kSkinButtonCount> ownerDrawn_{};
};

}  // namespace qvr
