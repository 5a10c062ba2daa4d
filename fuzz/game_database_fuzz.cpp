// qvr.dat: any entry decodes to a library or is refused as damaged, never read past; a decoded
// library encodes to an entry that decodes again and encodes to the same bytes. An input that
// is a zip archive also goes through the file as start-up reads it.
#include <cstring>

#include "app/game_database.h"
#include "support/fuzz_target.h"

namespace qvr::fuzz {
namespace {

// Builds a one-megabyte game with the given file name, country and checksum and a fixed
// four-letter title; the caller adds anything else the seed needs.
std::unique_ptr<RomInfo> seedGame(const std::string& name, uint8_t country, uint32_t crc) {
    auto game = std::make_unique<RomInfo>();
    game->fileName = name;
    game->imageSize = 1048576;
    game->imageCrc = crc;
    game->header.country = country;
    game->header.title = {'S', 'E', 'E', 'D'};
    return game;
}

// Two games, one with a member name, subfolder and its own options and one bare, plus a record in
// every report list, so the first seeds already reach each kind of record the encoder writes.
GameLibrary seedLibrary() {
    GameLibrary library;
    library.games.push_back(seedGame("Zelda.zip", 1, 0x11111111));
    library.games.back()->memberName = "ZELDA.SMC";
    library.games.back()->subfolder = "rpg/snes";
    library.games.back()->options = std::make_unique<GameOptions>();
    library.games.back()->options->volume = 7;
    library.games.push_back(seedGame("mario.smc", 0, 0x22222222));
    library.nonJapStoredMB = library.japStoredMB = 1.0f;
    library.uniqueJapCount = library.uniqueNonJapCount = 1;
    library.zipsWithErrors = {{"/roms/bad.zip", -105, 0}};
    library.duplicates = {{"/roms/a.smc", 5, 1}, {"/roms/b.smc", 5, 1}};
    library.zipsWithoutRoms = {{"/roms/readme.zip", 0, 0}};
    library.zipsWithMultipleRoms = {{"/roms/pack.zip", 3, 0}};
    return library;
}

// Checks for the zip local-file-header signature; an input shorter than four bytes is never taken
// as a zip.
bool isZip(const uint8_t* data, size_t size) {
    return size >= 4 && std::memcmp(data, "PK\x03\x04", 4) == 0;
}

}  // namespace

// Seeds are the library encoded in memory, the bytes saveLibrary puts into a file (so the corpus
// also holds the file's own form), and an empty library.
std::vector<Bytes> fuzzSeeds() {
    GameLibrary library = seedLibrary();
    std::vector<Bytes> seeds = {encodeLibrary(library, GameOptions{})};
    const std::string file = scratchFolder() + "/qvr.dat";
    // fail aborts the process, so a seed library that cannot be saved stops seed making.
    if (!saveLibrary(file, library, GameOptions{}).ok()) fail("cannot save the seed database");
    seeds.push_back(readBytes(file));
    GameLibrary empty;
    seeds.push_back(encodeLibrary(empty, GameOptions{}));
    return seeds;
}

}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qvr;
    const std::vector<uint8_t> entry(data, data + size);
    // Each input is decoded twice, once with reload false and once with it true, and both decodes
    // must keep the same rules.
    for (bool reload : {false, true}) {
        GameLibrary library;
        // A refused entry must leave the library with no games and no error or duplicate records.
        if (!decodeLibrary(entry, library, reload)) {
            fuzz::check(
                library.empty() && library.zipsWithErrors.empty() && library.duplicates.empty(),
                "a refused database left records behind");
            continue;
        }
        // A decoded library is encoded, decoded again and re-encoded; the two encodings must match
        // byte for byte, so one decode settles the form.
        const std::vector<uint8_t> encoded = encodeLibrary(library, GameOptions{});
        GameLibrary again;
        fuzz::check(decodeLibrary(encoded, again, false), "an encoded library does not decode");
        fuzz::check(encodeLibrary(again, GameOptions{}) == encoded,
                    "a decoded library encodes differently");
    }
    if (fuzz::isZip(data, size)) {
        // The path is built once per process; each zip input overwrites the same scratch file.
        static const std::string file = fuzz::scratchFolder() + "/qvr.dat";
        fuzz::writeBytes(file, data, size);
        GameLibrary library;
        const LibraryLoadResult result = readLibraryFile(file, library, false);
        // Loading either succeeds or must leave the library empty.
        fuzz::check(result == LibraryLoadResult::loaded || library.empty(),
                    "a database that failed to load left records behind");
    }
    return 0;
}
