#pragma once
// RAII wrappers over minizip's unzip and zip layers, so that an early return never leaks a
// handle or leaves an archive unclosed. Every minizip return code is passed on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace qvr {

// minizip's own CRC error code, reported by unzCloseCurrentFile.
inline constexpr int kUnzCrcError = -105;
// Returned by UnzipArchive::readCurrent when the entry is larger than the caller's cap.
inline constexpr int kEntryTooLarge = -1000;

struct ZipEntryInfo {
    std::string name;               // as stored (at most 255 characters kept)
    uint64_t uncompressedSize = 0;  // as declared: not to be trusted
    uint64_t compressedSize = 0;
    uint32_t dosDateTime = 0;
    uint32_t crc = 0;
};

class UnzipArchive {
public:
    explicit UnzipArchive(const std::string& path);
    ~UnzipArchive();
    UnzipArchive(const UnzipArchive&) = delete;
    UnzipArchive& operator=(const UnzipArchive&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    // minizip codes: 0 (UNZ_OK) on success, UNZ_END_OF_LIST_OF_FILE past the last entry.
    int goToFirst();
    int goToNext();
    std::optional<ZipEntryInfo> currentInfo();
    // Reads the current entry whole into `out`. At most `maxSize` bytes are accepted: a larger
    // entry (whatever it declares) yields kEntryTooLarge without reading further. Returns 0, a
    // negative minizip code (kUnzCrcError when the entry fails its CRC check) or kEntryTooLarge.
    int readCurrent(std::vector<uint8_t>& out, uint64_t maxSize);
    // The same into `dest`, which holds `capacity` bytes: at least the size the entry declares
    // (UNZ_PARAMERROR otherwise). The entry's bytes are dest[0, declared size).
    int readCurrentInto(uint8_t* dest, size_t capacity, uint64_t maxSize);
    // Closes the archive now; returns minizip's result of unzClose.
    int close();

private:
    void* handle_ = nullptr;
};

// Writes a new archive into a temporary file beside its target (platform::AtomicFile) and puts
// it in the target's place only when everything was written, so a failed write never destroys
// the old archive.
class ZipWriter {
public:
    // Starts the archive anew; any old file at `path` is replaced on a successful close(). A
    // writer destroyed without close() is abandoned: its temporary file goes, the target stays.
    explicit ZipWriter(const std::string& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    // Adds one entry, deflated at level 9, with the DOS date and time given. False on any error.
    bool addEntry(const std::string& name, const void* data, size_t size, uint32_t dosDateTime);
    // Closes the archive and replaces the target with it; a failure (target untouched) when
    // anything failed since it was opened, with its cause.
    platform::WriteResult close();

private:
    void fail();

    std::unique_ptr<platform::AtomicFile> file_;
    void* handle_ = nullptr;
    platform::WriteResult result_;
    bool closed_ = false;
};

}  // namespace qvr
