// Raw images: one file per image, or a split set GAME.1, GAME.2 ... joined from the folder.
#include <array>
#include <string_view>

#include "library/folder_passes.h"
#include "library/scan_file.h"
#include "library/split_image.h"

namespace qvr {

namespace {

constexpr std::array<std::string_view, 10> kRawPatterns = {
    "*.SMC", "*.SWC", "*.FIG", "*.SFC", "*.1", "*.048", "*.058", "*.078", "*.USA", "*.JAP"};
constexpr std::string_view kSplitPattern = "*.1";

// The image in the buffer and the bytes its file holds on disk.
struct RawImage {
    size_t imageSize = 0;
    uint64_t fileSize = 0;
};

std::optional<RawImage> readSingleImage(ScanContext& context, const std::string& name) {
    auto file = ScanFile::open(context.pathOf(name));
    if (!file || file->size() > kMaxImageSize) return std::nullopt;
    const size_t length = size_t(file->size());
    RomBuffer& buffer = context.buffer();
    auto read = file->read(buffer.beginWrite(length), length);
    buffer.finishImage(read.value_or(0));
    if (!read) return std::nullopt;
    // A file that shrank while it was read is taken as far as it went.
    return RawImage{*read, *read};
}

std::optional<RawImage> readSplitImage(ScanContext& context, const std::string& name) {
    JoinedImage joined = joinSplitImage(context.folder().path, name, context.buffer(), false);
    if (joined.status != JoinStatus::joined) return std::nullopt;
    return RawImage{joined.imageSize, joined.firstPartSize};
}

// Unreadable files, files that are no regular files and images beyond the size limit are
// passed over.
void scanRawImage(ScanContext& context, const std::string& name, bool split) {
    auto image = split ? readSplitImage(context, name) : readSingleImage(context, name);
    if (!image) return;
    auto game = context.newRecord(name);
    game->imageSize = uint32_t(image->imageSize);
    context.addRecord(std::move(game), context.pathOf(name), image->fileSize, image->fileSize);
}

}  // namespace

void scanRawImages(ScanContext& context, const FolderListing& listing) {
    for (std::string_view pattern : kRawPatterns) {
        for (const auto& entry : listing) {
            if (entry.isFolder || !platform::wildcardMatch(std::string(pattern), entry.name))
                continue;
            scanRawImage(context, entry.name, pattern == kSplitPattern);
            context.fileExamined();
        }
    }
}

}  // namespace qvr
