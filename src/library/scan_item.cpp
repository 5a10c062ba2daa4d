#include "library/scan_item.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "library/scan_names.h"

namespace qvr {

namespace {

constexpr std::array<std::string_view, 10> kRawPatterns = {
    "*.SMC", "*.SWC", "*.FIG", "*.SFC", "*.1", "*.048", "*.058", "*.078", "*.USA", "*.JAP"};
constexpr std::string_view kSplitPattern = "*.1";

std::optional<ItemKind> compressedItemKind(const std::string& name) {
    if (!platform::wildcardMatch("*.*z", name)) return std::nullopt;
    switch (compressedFileKind(name)) {
        case CompressedKind::singleImage:
            return ItemKind::compressedImage;
        case CompressedKind::numberedSet:
            return ItemKind::numberedSet;
        case CompressedKind::none:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::vector<ScanItem> folderItems(const ScanFolder& folder, const FolderListing& listing) {
    std::vector<ScanItem> items;
    auto add = [&](ItemKind kind, const platform::DirEntry& entry) {
        items.push_back({kind, &folder, entry.name, entry.size});
    };
    for (const auto& entry : listing)
        if (auto kind = entry.isFolder ? std::nullopt : compressedItemKind(entry.name))
            add(*kind, entry);
    for (const auto& entry : listing)
        if (!entry.isFolder && platform::wildcardMatch("*.zip", entry.name))
            add(ItemKind::zipArchive, entry);
    for (std::string_view pattern : kRawPatterns) {
        const ItemKind kind = pattern == kSplitPattern ? ItemKind::splitImage : ItemKind::rawImage;
        for (const auto& entry : listing)
            if (!entry.isFolder && platform::wildcardMatch(std::string(pattern), entry.name))
                add(kind, entry);
    }
    return items;
}

int progressRange(const FolderListing& listing) {
    return int(std::count_if(listing.begin(), listing.end(), [](const platform::DirEntry& e) {
        return !e.isFolder && countsTowardProgress(e.name);
    }));
}

}  // namespace qvr
