#pragma once
// What the three passes over one folder share: the library being built, the working buffer,
// the work folder, the progress of the folder and the folder itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/folder_list.h"
#include "library/rom_buffer.h"
#include "library/work_folder.h"
#include "model/game_library.h"

namespace qvr {

class ProgressSink;

// Bytes on disk as the 32-bit storedSize field holds them (larger files keep the maximum).
inline uint32_t storedSizeField(uint64_t bytes) {
    return bytes > UINT32_MAX ? UINT32_MAX : uint32_t(bytes);
}

class ScanContext {
public:
    ScanContext(GameLibrary& library, RomBuffer& buffer, const WorkFolder& work,
                ProgressSink& progress);

    // Starts a folder: its progress range is `fileCount` files.
    void enterFolder(const ScanFolder& folder, int fileCount);
    const ScanFolder& folder() const { return *folder_; }
    std::string pathOf(const std::string& name) const;

    GameLibrary& library() { return library_; }
    RomBuffer& buffer() { return buffer_; }
    const WorkFolder& work() const { return work_; }
    // Holds zip members as they are read; its capacity serves the whole pass.
    std::vector<uint8_t>& memberBytes() { return memberBytes_; }

    // A new record for a file of the current folder, with its file name and subfolder.
    std::unique_ptr<RomInfo> newRecord(const std::string& fileName) const;
    // Analyses the image in the buffer into `game` (its name, sizes and flags set) and adds it
    // to the library: a duplicates node with `path`, and the stored and uncompressed bytes to
    // the totals of its country. Returns the record as kept by the library.
    const RomInfo& addRecord(std::unique_ptr<RomInfo> game, const std::string& path,
                             uint64_t storedBytes, uint64_t uncompressedBytes);
    // One file of the folder has been examined: advance the progress and keep the window
    // painted.
    void fileExamined();

private:
    GameLibrary& library_;
    RomBuffer& buffer_;
    const WorkFolder& work_;
    ProgressSink& progress_;
    const ScanFolder* folder_ = nullptr;
    int position_ = 0;
    int range_ = 0;
    std::vector<uint8_t> memberBytes_;
};

}  // namespace qvr
