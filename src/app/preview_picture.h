#pragma once
// The picture the snapshot preview shows: a snapshot of the selected game, or the no-snapshot
// picture (the skin's "nosnap" when it has one, else the program's built-in picture). It belongs
// to the preview thread, which guards it with its PreviewLock; painting draws the picture only
// while holding it, so a picture is never released while it is drawn.
#include <memory>
#include <optional>

#include "imaging/picture.h"

namespace qvr {

class PreviewPicture {
public:
    // The picture to draw; null while the preview is empty.
    const Picture* picture() const { return Shown.get(); }

    bool showsNoSnapshot() const { return ShowsNoSnapshot; }

    // What a load of a snapshot for the preview gave: a picture replaces the preview; a failure
    // shows the no-snapshot picture, unless it is already shown and ForceNoSnapshot is clear.
    // True when the preview changed and must be repainted.
    bool take(std::optional<Picture> loaded);

    // The skin's "nosnap" picture, or null when the skin has none. A preview showing the
    // no-snapshot picture is rebuilt from the new one at once (ForceNoSnapshot for one `take`);
    // true when it was.
    bool setSkinNoSnapshot(std::shared_ptr<const Picture> picture);
    // The program's own no-snapshot picture, used when the skin has none.
    void setBuiltInNoSnapshot(std::shared_ptr<const Picture> picture);
    // The preview becomes empty.
    void clear();

private:
    bool ShowsNoSnapshot = false;
    bool ForceNoSnapshot = false;
    std::shared_ptr<const Picture> Shown;
    std::shared_ptr<const Picture> SkinNoSnapshot;
    std::shared_ptr<const Picture> BuiltInNoSnapshot;
};

}  // namespace qvr
