/*
 * Holds the preview's picture: a loaded snapshot replaces it, and a failed load shows the skin's
 * no-snapshot picture, else the built-in one.
 */
#include "app/preview_picture.h"

namespace qvr {

bool PreviewPicture::take(std::optional<Picture> loaded) {
    if (loaded) {
        ShowsNoSnapshot = false;
        Shown = std::make_shared<const Picture>(std::move(*loaded));
        return true;
    }
    // A repeated failure keeps the shown picture and asks for no repaint.
    if (ShowsNoSnapshot && !ForceNoSnapshot) return false;
    ShowsNoSnapshot = true;
    Shown = SkinNoSnapshot ? SkinNoSnapshot : BuiltInNoSnapshot;
    return true;
}

bool PreviewPicture::setSkinNoSnapshot(std::shared_ptr<const Picture> picture) {
    SkinNoSnapshot = std::move(picture);
    if (!ShowsNoSnapshot) return false;
    // Without this flag, take would return early because the no-snapshot picture is already shown.
    ForceNoSnapshot = true;
    take(std::nullopt);
    ForceNoSnapshot = false;
    return true;
}

void PreviewPicture::setBuiltInNoSnapshot(std::shared_ptr<const Picture> picture) {
    BuiltInNoSnapshot = std::move(picture);
}

void PreviewPicture::clear() {
    Shown.reset();
    ShowsNoSnapshot = false;
}

}  // namespace qvr
