#pragma once
// qvr.dat: a zip archive with one entry "gamelist" holding the whole library.
#include <cstdint>
#include <string>
#include <vector>

#include "model/game_library.h"
#include "model/game_options.h"
#include "platform/atomic_file.h"

namespace qvr {

enum class LibraryLoadResult {
    loaded,     // also a database that describes no games
    notOpened,  // missing, or no zip archive
    crcError,   // its entry fails the CRC check or is damaged
};
inline constexpr char kLibraryCrcMessage[] = "QVR.DAT failed CRC check!\nPlease re-scan.";
inline constexpr char kLibraryCrcCaption[] = "QVR.DAT Error!";

// Reads qvr.dat at `path` into an empty `library`. Damaged means a length or count that runs
// past the entry, or unique counts that the records cannot have. On any error the library stays
// empty. With `reload` the side lists are not read.
LibraryLoadResult readLibraryFile(const std::string& path, GameLibrary& library, bool reload);

// The uncompressed "gamelist" entry for the library. Own options equal to `defaultOptions`
// are written as absent and released from their records.
std::vector<uint8_t> encodeLibrary(GameLibrary& library, const GameOptions& defaultOptions);

// Parses an uncompressed entry; false (library emptied) when it is damaged.
bool decodeLibrary(const std::vector<uint8_t>& entry, GameLibrary& library, bool reload);

// Writes qvr.dat at `path`, replacing a file whose name differs only in case. An empty library is
// written too, as a database of no games, so that the file never holds games that are gone. A
// failure keeps the old file and names its cause.
platform::WriteResult saveLibrary(const std::string& path, GameLibrary& library,
                                  const GameOptions& defaultOptions);

}  // namespace qvr
