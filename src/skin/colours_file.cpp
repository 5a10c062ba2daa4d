/*
 * Reads and writes the bare colour-scheme file and names the copy kept beside the skins. A file is
 * read as a scheme only when its bytes fill the scheme exactly. Writing is refused for a folder
 * that isRealFolder rejects.
 */
#include "skin/colours_file.h"

#include <algorithm>

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "skin/skin_work_folder.h"

namespace qvr {

std::optional<ColourScheme> readColoursFile(const std::string& path) {
    ColourScheme scheme;
    const auto bytes = platform::readWholeFile(path, scheme.bytes.size());
    // Any file whose bytes do not fill the scheme exactly is turned away, so a partial scheme is
    // never returned.
    if (!bytes || bytes->size() != scheme.bytes.size()) return std::nullopt;
    std::copy(bytes->begin(), bytes->end(), scheme.bytes.begin());
    return scheme;
}

ColoursFileResult writeColoursFile(const std::string& folder, const ColourScheme& scheme,
                                   const std::string& fileName) {
    if (!isRealFolder(folder)) return ColoursFileResult::notCreated;
    // An existing file whose name differs only in case is the one replaced, rather than a second
    // file being added beside it.
    const std::string path =
        platform::resolveName(folder, fileName).value_or(platform::joinPath(folder, fileName));
    return platform::writeFileAtomically(path, scheme.bytes.data(), scheme.bytes.size()).ok()
               ? ColoursFileResult::written
               : ColoursFileResult::notCreated;
}

std::string coloursDumpName(const std::string& skinFile) {
    std::string skin = platform::baseName(skinFile);
    const size_t dot = skin.rfind('.');
    // A dot at position 0 keeps the name whole: ".zip" gives ".zip_colours.dat", and
    // "dark.skin.zip" gives "dark.skin_colours.dat".
    if (dot != std::string::npos && dot > 0) skin.resize(dot);
    return (skin.empty() ? std::string("skin") : skin) + "_colours.dat";
}

}  // namespace qvr
