#pragma once
// The three passes over one folder, run in this order: compressed single files, zip archives,
// raw images. Each takes the folder's entries in the order the file system listed them.
#include <vector>

#include "library/scan_context.h"
#include "platform/file_system.h"

namespace qvr {

using FolderListing = std::vector<platform::DirEntry>;

void scanCompressedFiles(ScanContext& context, const FolderListing& listing);
void scanZipArchives(ScanContext& context, const FolderListing& listing);
void scanRawImages(ScanContext& context, const FolderListing& listing);

}  // namespace qvr
