#pragma once
// The four picture file formats, numbered as the snapshot image type is stored, and how a file
// name chooses among them.
#include <cstdint>
#include <string>

namespace qvr {

enum class PictureFormat : uint8_t { bmp = 0, png = 1, pcx = 2, jpg = 3 };

// ".BMP", ".PNG", ".PCX" or ".JPG".
const char* pictureExtension(PictureFormat format);

// The format a picture file's name names: the first of ".BMP", ".PNG", ".PCX" and ".JPG" found
// in the upper-cased name, tried in that order; `fallback` when none is there. Only the last
// component of the path counts, so a folder whose name looks like a picture changes nothing.
PictureFormat pictureFormatOf(const std::string& path, PictureFormat fallback);

// The path with its last four characters replaced by the format's extension ("logo.gif" with PNG
// gives "logo.PNG"): how a picture is looked for under the format chosen for it.
std::string picturePathFor(const std::string& path, PictureFormat format);

}  // namespace qvr
