/*
 * Tests the game list shown to the user. buildGameList filters games by the country flags in
 * FrontendSettings and sorts them by display text. librarySizeText sums the size totals of the
 * regions that are shown. initialSelection picks the row to select when the list opens.
 */
#include "library/game_list.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

// Fills only the fields the listing reads: the file name, the member name and the country byte.
void add(GameLibrary& lib, const std::string& file, const std::string& member, uint8_t country) {
    auto g = std::make_unique<RomInfo>();
    g->fileName = file;
    g->memberName = member;
    g->header.country = country;
    lib.games.push_back(std::move(g));
}

FrontendSettings listing(bool jap, bool nonJap, NameDisplay names = NameDisplay::zipName) {
    FrontendSettings s;
    s.showJapanese = jap;
    s.showNonJapanese = nonJap;
    s.nameDisplay = names;
    return s;
}

std::vector<std::string> texts(const std::vector<GameListItem>& items) {
    std::vector<std::string> out;
    for (auto& i : items) out.push_back(i.text);
    return out;
}

// Country 1 games appear only when non-Japanese games are shown, and country 0 games only when
// Japanese games are shown. The order ignores case and puts "_first" first. That matches comparing
// lowercased text, since '_' is 0x5F and 'a' is 0x61.
TEST(GameList, ListingRuleNamesAndCaseInsensitiveOrder) {
    GameLibrary lib;
    add(lib, "zelda.zip", "Zelda3.smc", 1);
    add(lib, "Axelay.smc", "", 1);
    add(lib, "bahamut.zip", "BAHAMUT.SFC", 0);
    add(lib, "_first.smc", "", 0);
    add(lib, "ACTRAISER.zip", "", 1);
    using V = std::vector<std::string>;
    EXPECT_EQ(texts(buildGameList(lib, listing(true, true))),
              (V{"_first.smc", "ACTRAISER.zip", "Axelay.smc", "bahamut.zip", "zelda.zip"}));
    EXPECT_EQ(texts(buildGameList(lib, listing(false, true))),
              (V{"ACTRAISER.zip", "Axelay.smc", "zelda.zip"}));
    EXPECT_EQ(texts(buildGameList(lib, listing(true, false))), (V{"_first.smc", "bahamut.zip"}));
    EXPECT_TRUE(buildGameList(lib, listing(false, false)).empty());
    // The internal name is shown only where there is one.
    EXPECT_EQ(texts(buildGameList(lib, listing(true, true, NameDisplay::internalName))),
              (V{"_first.smc", "ACTRAISER.zip", "Axelay.smc", "BAHAMUT.SFC", "Zelda3.smc"}));
    auto items = buildGameList(lib, listing(true, true));
    // The fourth item is bahamut.zip. It points at the third game added, so list items refer back
    // into the library.
    EXPECT_EQ(items[3].game, lib.games[2].get());
}

TEST(GameList, LibrarySizeText) {
    struct Case {
        float japStored, japUncompressed, nonJapStored, nonJapUncompressed;
        bool jap, nonJap;
        const char* text;
    };
    // Only shown regions are summed. For example, 1.5 + 2.0 gives 3.50 MB stored and 3.0 + 2.0
    // gives 5.00 MB uncompressed. The uncompressed part is added only when the two sums differ.
    // Each figure picks its own unit: 1024.5 / 1024 shows as 1.00 GB, while 512 stays in MB beside
    // 1536, which becomes 1.50 GB.
    const Case cases[] = {
        {0, 0, 0, 0, true, true, "0.00 MB"},
        {1.5f, 1.5f, 2.25f, 2.25f, true, true, "3.75 MB"},
        {1.5f, 3.0f, 2.0f, 2.0f, true, true, "3.50 MB (Uncompressed - 5.00 MB)"},
        {1.5f, 3.0f, 2.0f, 2.0f, false, true, "2.00 MB"},
        {1024.0f, 1024.0f, 0, 0, true, true, "1024.00 MB"},  // GB only above 1024 MB
        {1024.5f, 2048.0f, 0, 0, true, true, "1.00 GB (Uncompressed - 2.00 GB)"},
        {512.0f, 1536.0f, 0, 0, true, false, "512.00 MB (Uncompressed - 1.50 GB)"},
    };
    for (const Case& k : cases) {
        GameLibrary lib;
        lib.japStoredMB = k.japStored;
        lib.japUncompressedMB = k.japUncompressed;
        lib.nonJapStoredMB = k.nonJapStored;
        lib.nonJapUncompressedMB = k.nonJapUncompressed;
        EXPECT_EQ(librarySizeText(lib, listing(k.jap, k.nonJap)), k.text);
    }
}

TEST(GameList, SumsStayInSinglePrecision) {
    GameLibrary lib;
    lib.japStoredMB = 16777216.0f;  // 2^24: adding 1 is lost in single precision
    lib.nonJapStoredMB = 1.0f;
    lib.japUncompressedMB = 16777216.0f;
    lib.nonJapUncompressedMB = 1.0f;
    // In float, 16777216 + 1 stays 16777216, and 16777216 / 1024 gives 16384 GB. Stored and
    // uncompressed sums come out equal, so no uncompressed part follows.
    EXPECT_EQ(librarySizeText(lib, listing(true, true)), "16384.00 GB");
}

TEST(GameList, InitialSelection) {
    // The arguments are the list size, the previous selection and whether this is a reload. An
    // empty list gives -1, and an out-of-range previous selection falls back to row 0.
    EXPECT_EQ(initialSelection(0, 0, false), -1);
    EXPECT_EQ(initialSelection(5, 3, false), 3);
    EXPECT_EQ(initialSelection(5, 5, false), 0);  // beyond the list
    EXPECT_EQ(initialSelection(5, -2, false), 0);
    EXPECT_EQ(initialSelection(5, 3, true), 0);  // a reload starts at the top
}

}  // namespace
}  // namespace qvr
