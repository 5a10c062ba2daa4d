// Finding a game as the user types.
#include "library/game_finder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qvr::test {
namespace {

RomInfo titled(const char* title) {
    RomInfo game;
    std::memcpy(game.header.title.data(), title, std::min(std::strlen(title), size_t(21)));
    return game;
}

TEST(GameFinder, FindsByListTextOrInternalNameWithoutCaseOrAccents) {
    const RomInfo games[] = {titled("SUPER MARIOWORLD"), titled("POKEMON"), titled("F-ZERO"),
                             titled("ZELDA")};
    const std::vector<GameListItem> items = {{"Super Mario World (U).smc", &games[0]},
                                             {"Pok\xC3\xA9mon Vert.zip", &games[1]},
                                             {"fzero.sfc", &games[2]},
                                             {"\xC3\x86sir \xC3\x91o\xC3\xB1o.smc", &games[3]}};
    const GameFinder finder(items);
    struct Case {
        const char* query;
        std::vector<size_t> found;
    };
    const Case cases[] = {
        {"", {0, 1, 2, 3}},       // no query: every game
        {"mario", {0}},           // case
        {"SUPER MARIO", {0}},     //
        {"pokemon", {1}},         // an accent in the name
        {"POK\xC3\x89MON", {1}},  // an accent in the query
        {"f-zero", {2}},          // the internal name only
        {"aesir nono", {3}},      // a ligature and a tilde
        {"zelda", {3}},           //
        {"o", {0, 1, 2, 3}},      //
        {"castlevania", {}},      // no match
        {"smc\nsuper", {}},       // never across the name and the title
        {"\xC3", {}},             // a cut UTF-8 sequence finds only itself
    };
    for (const Case& c : cases) EXPECT_EQ(finder.find(c.query), c.found) << c.query;
}

TEST(FoldForFinding, LeavesOtherBytesAlone) {
    EXPECT_EQ(foldForFinding("ABC\xC3\x97\xE3\x83\x9E"), "abc\xC3\x97\xE3\x83\x9E");  // × and マ
    EXPECT_EQ(foldForFinding("\xC5\x93\xC3\x9F\xC5\xBF"), "oesss");                   // œ ß ſ
}

}  // namespace
}  // namespace qvr::test
