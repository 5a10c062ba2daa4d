/*
 * Finds and decodes a skin's pictures, one file per picture name, in the fixed name order.
 */
#include "skin/skin_pictures.h"

#include "imaging/picture_file.h"
#include "platform/file_system.h"

namespace qvr {

SkinPicture loadSkinPicture(const std::string& folder, const std::string& name,
                            PictureFormat snapImageType) {
    SkinPicture found;
    // Only the first non-folder match is used; other files of the same name with other extensions
    // are ignored.
    for (const platform::DirEntry& entry : platform::findFiles(folder, name + ".*")) {
        if (entry.isFolder) continue;
        const std::string path = platform::joinPath(folder, entry.name);
        // The flag is set before decoding, so a file that fails to decode reads as found with no
        // picture.
        found.fileFound = true;
        found.picture = LoadPicture(path, pictureFormatOf(path, snapImageType));
        break;
    }
    return found;
}

SkinPictures loadSkinPictures(const std::string& folder, PictureFormat snapImageType) {
    SkinPictures pictures;
    for (size_t i = 0; i < kSkinPictureCount; ++i)
        pictures.entries[i] = loadSkinPicture(folder, kSkinPictureNames[i], snapImageType);
    return pictures;
}

}  // namespace qvr
