#pragma once
// colours.dat: a colour scheme as a skin carries it, exactly the 54 bytes of the scheme with no
// header and no version.
#include <optional>
#include <string>

#include "model/colour_scheme.h"

namespace qvr {

inline constexpr char kColoursFileName[] = "colours.dat";

// The scheme in the file at `path`; nullopt when it cannot be read or is not 54 bytes long.
std::optional<ColourScheme> readColoursFile(const std::string& path);

enum class ColoursFileResult { written, notCreated };

// Writes the scheme as `fileName` in `folder`, replacing a file of that name in any case (a
// read-only one too) through a temporary file, so a failure leaves the old file whole. A folder
// that is a link is refused: nothing is written through it.
ColoursFileResult writeColoursFile(const std::string& folder, const ColourScheme& scheme,
                                   const std::string& fileName = kColoursFileName);

// The name under which the window's colours are kept beside the skins, saying whose colours they
// are: the skin's file name without its extension and "_colours.dat" ("DEFAULT.ZIP":
// "DEFAULT_colours.dat"). Put into a skin package as "colours.dat", it gives the skin its colours.
std::string coloursDumpName(const std::string& skinFile);

}  // namespace qvr
