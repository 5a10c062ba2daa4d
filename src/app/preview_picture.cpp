#include "app/preview_picture.h"

namespace qvr {

bool PreviewPicture::take(std::optional<Picture> loaded) {
    if (loaded) {
        ShowsNoSnapshot = false;
        shown_ = std::make_shared<const Picture>(std::move(*loaded));
        return true;
    }
    if (ShowsNoSnapshot && !ForceNoSnapshot) return false;
    ShowsNoSnapshot = true;
    shown_ = skinNoSnapshot_ ? skinNoSnapshot_ : builtInNoSnapshot_;
    return true;
}

void PreviewPicture::setSkinNoSnapshot(std::shared_ptr<const Picture> picture) {
    skinNoSnapshot_ = std::move(picture);
}

void PreviewPicture::setBuiltInNoSnapshot(std::shared_ptr<const Picture> picture) {
    builtInNoSnapshot_ = std::move(picture);
}

void PreviewPicture::clear() {
    shown_.reset();
    ShowsNoSnapshot = false;
}

}  // namespace qvr
