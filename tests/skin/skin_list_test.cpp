/*
 * Checks listSkins, which builds one entry for each .zip file in a folder (extension in any case)
 * that has a usable skin.dat, and findSkinEntry, which picks the entry for a stored skin name. A
 * zip is dropped when its SKINNAME or AUTHOR is malformed or empty, it has no skin.dat, or it
 * cannot be read. Entries come back sorted by display name.
 */
#include "skin/skin_list.h"

#include <gtest/gtest.h>

#include "support/skin_builder.h"
#include "support/test_folder.h"

namespace qvr {
namespace {

using test::SkinBuilder;
using test::TestFolder;

std::vector<std::string> names(const std::vector<SkinListEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.displayName + " <" + e.zipFile + ">");
    return out;
}

TEST(SkinList, MalformedSkinsDropOutAndTheRestAreSorted) {
    TestFolder skins;
    SkinBuilder()
        .skinDat("SKINNAME = \"night\"\r\nAUTHOR = \"Ann\"\r\n")
        .writeTo(skins.file("n.zip"));
    SkinBuilder()
        .skinDat("AUTHOR = \"Bob\r\nSKINNAME = \"Broken author\"\r\n")
        .writeTo(skins.file("bad1.zip"));
    SkinBuilder()
        .skinDat("SKINNAME = \"Broken name\r\nAUTHOR = \"Cy\"\r\n")
        .writeTo(skins.file("bad2.ZIP"));
    SkinBuilder()
        .skinDat("AUTHOR = \"\"\r\nSKINNAME = \"Empty author\"\r\n")
        .writeTo(skins.file("bad3.zip"));
    // A tooltip mentioning skinname mid-line is no SKINNAME line.
    SkinBuilder()
        .skinDat("SCAN = \"no skinname here\"\r\nSKINNAME = \"Apple\"\r\n", "skin.dat")
        .writeTo(skins.file("a.ZIP"));
    // With no SKINNAME, the entry is named after its zip file without the extension.
    SkinBuilder().skinDat("AUTHOR = \"Dee\"\r\n").writeTo(skins.file("Unnamed.zip"));
    // This SKIN.DAT sits in a subfolder, and n2.zip is not expected in the list.
    SkinBuilder().skinDat("SKINNAME = \"Nested\"", "sub/SKIN.DAT").writeTo(skins.file("n2.zip"));
    SkinBuilder().file("readme.txt", {'x'}).writeTo(skins.file("none.zip"));
    skins.write("damaged.zip", std::string("PK not really a zip"));
    SkinBuilder().skinDat("SKINNAME = \"Not a zip name\"").writeTo(skins.file("other.pak"));

    // The order ignores case. A byte-wise sort would put "Unnamed" ('U' is 85) before "night" ('n'
    // is 110).
    const auto entries = listSkins(skins.path());
    EXPECT_EQ(names(entries), (std::vector<std::string>{"Apple <a.ZIP>", "night <n.zip>",
                                                        "Unnamed <Unnamed.zip>"}));
    EXPECT_EQ(entries[1].author, "Ann");
    EXPECT_EQ(entries[0].author, std::nullopt);
    EXPECT_EQ(entries[2].author, "Dee");
}

// The display name keeps all 70 characters. The match by prefix still finds the skin from the 50
// that are stored.
TEST(SkinList, LongSkinNamesAreListedWhole) {
    TestFolder skins;
    const std::string longName(70, 'L');
    SkinBuilder().skinDat("SKINNAME \"" + longName + "\"").writeTo(skins.file("long.zip"));
    const auto entries = listSkins(skins.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].displayName, longName);
    // The stored name keeps 50 characters; it still finds its skin.
    EXPECT_EQ(findSkinEntry(entries, longName.substr(0, 50)), 0u);
}

TEST(SkinList, AnEmptyOrMissingFolderListsNothing) {
    TestFolder skins;
    EXPECT_TRUE(listSkins(skins.path()).empty());
    EXPECT_TRUE(listSkins(skins.file("missing")).empty());
}

std::vector<SkinListEntry> entriesNamed(std::initializer_list<const char*> displayNames) {
    std::vector<SkinListEntry> entries;
    for (const char* name : displayNames) entries.push_back({name, std::string(name) + ".zip", {}});
    return entries;
}

// Matching ignores case and needs the entry to begin with the name. The search starts at index 1
// and wraps to 0, so with Apple and Berry, "Apple" fails on Berry first and then finds index 0.
TEST(SkinSelection, StartsAtTheSecondEntryAndWraps) {
    const auto entries = entriesNamed({"Default", "Default Blue", "Night"});
    // Both of the first two begin with "Default": the search starts at the second.
    EXPECT_EQ(findSkinEntry(entries, "default"), 1u);
    EXPECT_EQ(findSkinEntry(entries, "NIGHT"), 2u);
    EXPECT_EQ(findSkinEntry(entries, "Default B"), 1u);
    EXPECT_EQ(findSkinEntry(entries, "Defaults"), std::nullopt);
    EXPECT_EQ(findSkinEntry(entriesNamed({"Default"}), "Default"), 0u);
    EXPECT_EQ(findSkinEntry(entriesNamed({"Apple", "Berry"}), "Apple"), 0u);
    EXPECT_EQ(findSkinEntry({}, "Default"), std::nullopt);
    // An empty name begins every entry: the second is taken.
    EXPECT_EQ(findSkinEntry(entries, ""), 1u);
}

// The current skin is selected even where another skin's name begins with its name.
TEST(SkinSelection, TheSkinOfThatVeryNameComesFirst) {
    const auto entries = entriesNamed({"Alpha Skin", "Alpha Skin 2", "Default"});
    EXPECT_EQ(findSkinEntry(entries, "Alpha Skin"), 0u);
    EXPECT_EQ(findSkinEntry(entries, "Alpha Skin 2"), 1u);
    EXPECT_EQ(findSkinEntry(entries, "Default"), 2u);
    EXPECT_EQ(findSkinEntry(entries, "alpha skin"), 1u);  // no such name: the rule above
}

}  // namespace
}  // namespace qvr
