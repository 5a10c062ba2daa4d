#pragma once
// Skin packages built in code for the skin and window tests.
//
//   SkinBuilder().skinDat("SKINNAME = \"Night\"\r\n")
//       .picture("main.png", solidPicture(634, 458, {10, 20, 30}))
//       .colours(scheme).writeTo(folder.file("NIGHT.ZIP"));
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/picture_file.h"
#include "model/colour_scheme.h"
#include "skin/skin_package.h"

namespace qvr::test {

inline Picture solidPicture(int32_t width, int32_t height, Rgb colour) {
    Picture picture{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    for (size_t i = 0; i < picture.pixels.size(); i += 3) {
        picture.pixels[i] = colour.red;
        picture.pixels[i + 1] = colour.green;
        picture.pixels[i + 2] = colour.blue;
    }
    return picture;
}

class SkinBuilder {
public:
    SkinBuilder& file(const std::string& name, std::vector<uint8_t> data) {
        files_.push_back({name, std::move(data)});
        return *this;
    }
    SkinBuilder& skinDat(const std::string& text, const std::string& name = "SKIN.DAT") {
        return file(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Encoded in the format its name's extension names (PNG for any other name).
    SkinBuilder& picture(const std::string& name, const Picture& picture) {
        const auto encoded = encodePicture(picture, pictureFormatOf(name, PictureFormat::png));
        EXPECT_TRUE(encoded) << name;
        return file(name, encoded.value_or(std::vector<uint8_t>{}));
    }
    SkinBuilder& colours(const ColourScheme& scheme, const std::string& name = "colours.dat") {
        return file(name, std::vector<uint8_t>(scheme.bytes.begin(), scheme.bytes.end()));
    }
    void writeTo(const std::string& path) const {
        ASSERT_TRUE(writeSkinPackage(path, files_)) << path;
    }

private:
    std::vector<SkinFile> files_;
};

// A scheme whose every byte differs, so a misplaced colour shows.
inline ColourScheme countingScheme(uint8_t start) {
    ColourScheme scheme;
    for (size_t i = 0; i < scheme.bytes.size(); ++i) scheme.bytes[i] = uint8_t(start + i);
    return scheme;
}

}  // namespace qvr::test
