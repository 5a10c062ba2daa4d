#include "platform/name_case.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/test_folder.h"

namespace qvr::platform {
namespace {

TEST(NameCase, NamesAreEqualWhateverTheCaseOfAnyLetter) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Game.SMC", "game.smc", true},
        {"Café Olé.zip", "CAFÉ OLÉ.ZIP", true},
        {"ΣΊΣΥΦΟΣ.srm", "σίσυφος.srm", true},
        {"σίσυφος", "σίσυφοσ", true},  // final sigma folds to sigma
        {"\u1E9E", "\u00DF", true},    // capital sharp s, 3 bytes, and sharp s, 2 bytes
        {"\u212Aing", "KING", true},   // Kelvin sign
        {"Пример.smc", "пРИМЕР.SMC", true},
        {"\u10A0", "\u2D00", true},    // Georgian
        {"straße", "STRASSE", false},  // simple folding: one letter stays one letter
        {"\u0130", "i", false},        // dotted capital I has no simple folding
        {"Game.smc", "Game.sm", false},
        {"\xC9t\xE9", "\xC9T\xE9", true},  // not UTF-8: each such byte stands for itself
        {"\xC9t\xE9", "\xE9t\xE9", false},
        {"\xC3", "\xC3\xA9", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sameName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(NameCase, WildcardsPrefixesAndPartsWorkOnCharacters) {
    EXPECT_TRUE(nameMatches("CAFÉ*.ZST", "café olé.zst"));
    EXPECT_TRUE(nameMatches("caf?.smc", "CAFÉ.SMC"));  // '?' is one character of two bytes
    EXPECT_FALSE(nameMatches("caf??.smc", "CAFÉ.SMC"));
    EXPECT_TRUE(nameMatches("ÉTÉ.*", "été"));
    EXPECT_TRUE(nameMatches("*[!]*", "Game [!].smc"));  // brackets are no sets
    EXPECT_TRUE(nameStartsWith("OLÉ.srm", "olé."));
    EXPECT_TRUE(nameContains("game.Zip", ".ZIP"));
    EXPECT_TRUE(nameContains("ÉTÉ.ZIP", "été"));
    // A folded character may take more or fewer bytes than its match.
    EXPECT_EQ(prefixBytes("\u212Aing.srm", "king."), std::optional<size_t>(7));
    EXPECT_EQ(prefixBytes("king.srm", "\u212Aing."), std::optional<size_t>(5));
    EXPECT_EQ(prefixBytes("kin.srm", "king"), std::nullopt);
}

TEST(NameCase, TheFileSystemFindsNamesInAnyCase) {
    test::TestFolder folder;
    folder.write("Café Olé.zip", std::string("zip"));
    EXPECT_EQ(resolveName(folder.path(), "CAFÉ OLÉ.ZIP"), folder.file("Café Olé.zip"));
    ASSERT_EQ(findFiles(folder.path(), "CAFÉ OLÉ.*").size(), 1u);
}

}  // namespace
}  // namespace qvr::platform
