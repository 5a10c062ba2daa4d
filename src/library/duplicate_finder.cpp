/*
 * Sorts the duplicates side list by CRC-32, keeping scan order within equal CRCs. Each CRC group
 * adds one to the Japanese or the non-Japanese unique count, chosen by the flag of the group's
 * first node, and only the nodes of groups of two or more are kept.
 */
#include "library/duplicate_finder.h"

#include <algorithm>
#include <iterator>

namespace qvr {

namespace {

// Only the low 32 bits of value take part in sorting and grouping.
uint32_t crcOf(const SideListNode& node) { return uint32_t(node.value); }

}  // namespace

void findDuplicates(GameLibrary& library) {
    if (library.empty()) return;
    std::vector<SideListNode>& nodes = library.duplicates;
    if (library.gameCount() == 1) {
        nodes.clear();  // a single game has no duplicates; the unique counts stay 0
        return;
    }
    std::stable_sort(nodes.begin(), nodes.end(), [](const SideListNode& a, const SideListNode& b) {
        return crcOf(a) < crcOf(b);
    });
    std::vector<SideListNode> duplicated;
    // A group is a run of equal CRCs after the sort; e.g. CRCs 5, 5, 9 give the groups [5, 5] and
    // [9]: two unique ROMs, with the two nodes of CRC 5 kept.
    for (auto group = nodes.begin(); group != nodes.end();) {
        auto end = std::find_if(group, nodes.end(), [&](const SideListNode& node) {
            return crcOf(node) != crcOf(*group);
        });
        ++(group->japaneseFlag ? library.uniqueJapCount : library.uniqueNonJapCount);
        if (std::distance(group, end) > 1) std::move(group, end, std::back_inserter(duplicated));
        group = end;
    }
    nodes = std::move(duplicated);
}

}  // namespace qvr
