#include "library/scan_item.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/scan_names.h"

namespace qvr {

namespace {

constexpr std::array<std::string_view, 10> kRawPatterns = {
    "*.SMC", "*.SWC", "*.FIG", "*.SFC", "*.1", "*.048", "*.058", "*.078", "*.USA", "*.JAP"};
constexpr std::string_view kSplitPattern = "*.1";

std::optional<ItemKind> compressedItemKind(const std::string& name) {
    static const std::string kCompressedPattern = "*.*z";
    if (!platform::wildcardMatch(kCompressedPattern, name)) return std::nullopt;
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
    // The kinds in the order they are examined: compressed single files, zip archives, then the
    // raw images of each pattern. No name has two of them (each ends in its own extension), so
    // every entry is matched until its kind is found and then only filed under it: a folder of
    // thousands of archives is not matched against every raw pattern once per pattern.
    constexpr size_t kZipPass = 0, kRawPasses = 1;
    static const std::string kZipPattern = "*.zip";
    static const std::vector<std::string> rawPatterns(kRawPatterns.begin(), kRawPatterns.end());
    std::vector<ScanItem> compressed;
    std::vector<std::vector<ScanItem>> passes(kRawPasses + rawPatterns.size());
    for (const auto& entry : listing) {
        if (entry.isFolder) continue;
        auto item = [&](ItemKind kind) { return ScanItem{kind, &folder, entry.name, entry.size}; };
        if (auto kind = compressedItemKind(entry.name)) {
            compressed.push_back(item(*kind));
        } else if (platform::wildcardMatch(kZipPattern, entry.name)) {
            passes[kZipPass].push_back(item(ItemKind::zipArchive));
        } else {
            for (size_t p = 0; p < rawPatterns.size(); ++p) {
                if (!platform::wildcardMatch(rawPatterns[p], entry.name)) continue;
                passes[kRawPasses + p].push_back(item(
                    kRawPatterns[p] == kSplitPattern ? ItemKind::splitImage : ItemKind::rawImage));
                break;
            }
        }
    }
    std::vector<ScanItem> items = std::move(compressed);
    for (auto& pass : passes)
        items.insert(items.end(), std::make_move_iterator(pass.begin()),
                     std::make_move_iterator(pass.end()));
    return items;
}

int progressRange(const FolderListing& listing) {
    return int(std::count_if(listing.begin(), listing.end(), [](const platform::DirEntry& e) {
        return !e.isFolder && countsTowardProgress(e.name);
    }));
}

}  // namespace qvr
