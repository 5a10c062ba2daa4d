#pragma once
// The imaging facility's entry points: pictures decoded from and encoded to bytes of any of the
// four formats, loaded from and saved to files. Nothing here throws: a failure is an empty
// result.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imaging/picture.h"
#include "imaging/picture_format.h"
#include "platform/atomic_file.h"

namespace qvr {

// A picture file is never larger than the largest picture the limits allow, stored raw.
inline constexpr uint64_t kMaxPictureFileSize = uint64_t(32) << 20;

std::optional<Picture> decodePicture(std::span<const uint8_t> file, PictureFormat format);
// Nullopt for a picture that is not `valid()` or an encoder failure. JPEG is written at quality
// 75, BMP and PCX at 24 bits, PNG as 8-bit RGB.
std::optional<std::vector<uint8_t>> encodePicture(const Picture& picture, PictureFormat format);

// Decodes the file at `path` as `format`; nullopt when it cannot be read or decoded.
std::optional<Picture> loadPictureFile(const std::string& path, PictureFormat format);

// Loads the picture `path` names as a picture of `format`: its last four characters give way to
// the format's extension, and the file name is matched without regard to case (snapshots are
// written with lower-case extensions and looked for with upper-case ones). The skin loader
// passes `pictureFormatOf(path, snapImageType)`, the preview the snapshot image type itself.
std::optional<Picture> LoadPicture(const std::string& path, PictureFormat format);

enum class SavePictureResult { saved, notEncoded, notWritten };

// Encodes the picture and writes it through a temporary file beside `path` that is then renamed
// over it, so a failure never leaves half a picture. A caller that writes many pictures may
// leave them `cached` and flush them together (platform::flushFileSystem).
SavePictureResult savePicture(const std::string& path, const Picture& picture, PictureFormat format,
                              platform::Durability durability = platform::Durability::flushed);

}  // namespace qvr
