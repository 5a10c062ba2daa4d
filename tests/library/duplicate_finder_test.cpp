/*
 * Tests findDuplicates, which rewrites library.duplicates so that only nodes sharing a CRC with
 * another node remain, grouped together, and fills the unique Japanese and non-Japanese counts.
 * libraryWith builds the input, and each test compares the reordered list and the counts with
 * fixed expectations.
 */
#include "library/duplicate_finder.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

// Adds one empty RomInfo per node, so that the library holds as many games as duplicate nodes.
GameLibrary libraryWith(const std::vector<SideListNode>& nodes) {
    GameLibrary library;
    for (const auto& node : nodes) {
        library.games.push_back(std::make_unique<RomInfo>());
        library.duplicates.push_back(node);
    }
    return library;
}

TEST(FindDuplicates, GroupsByUnsignedCrcKeepingScanOrder) {
    // 0x90000000 is negative as an int32_t, so the expected order, with 5 before it, shows that
    // CRCs are compared unsigned.
    GameLibrary library = libraryWith({{"a", int32_t(0x90000000u), 1},
                                       {"b", 5, 0},
                                       {"c", int32_t(0x90000000u), 0},
                                       {"d", 7, 0},
                                       {"e", 5, 1},
                                       {"f", int32_t(0x90000000u), 1}});
    findDuplicates(library);
    // The node with CRC 7 has no twin and is dropped. Within each group the nodes stay in their
    // input order (a, c, f).
    const std::vector<SideListNode> expected = {{"b", 5, 0},
                                                {"e", 5, 1},
                                                {"a", int32_t(0x90000000u), 1},
                                                {"c", int32_t(0x90000000u), 0},
                                                {"f", int32_t(0x90000000u), 1}};
    EXPECT_EQ(library.duplicates, expected);
    // Each group counts once, by its first node.
    EXPECT_EQ(library.uniqueJapCount, 1);
    EXPECT_EQ(library.uniqueNonJapCount, 2);
}

TEST(FindDuplicates, LoneGameAndEmptyLibrary) {
    // One game can have no duplicate, so both the list and the unique counts stay empty.
    GameLibrary one = libraryWith({{"a", 1, 1}});
    findDuplicates(one);
    EXPECT_TRUE(one.duplicates.empty());
    EXPECT_EQ(one.uniqueJapCount + one.uniqueNonJapCount, 0);
    GameLibrary none;
    findDuplicates(none);
    EXPECT_TRUE(none.duplicates.empty());
}

}  // namespace
}  // namespace qvr
