#pragma once
// RAII wrappers over minizip's unzip and zip layers, so that an early return never leaks a
// handle or leaves an archive unclosed. Every minizip return code is passed on beside what it
// means.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace qvr {

// What a step of UnzipArchive came to.
enum class ZipStatus {
    ok,
    endOfList,      // goToNext went past the last entry
    crcError,       // the entry's bytes fail its CRC-32 check, or end before its declared size
    entryTooLarge,  // the entry is larger than the caller's cap: nothing of it was read
    failed,         // any other error of the unzip layer (or of zlib beneath it)
};

struct ZipResult {
    ZipStatus status = ZipStatus::ok;
    // The unzip layer's own code (0 when it had none to give, as for entryTooLarge). The scan
    // records it in the database's side lists, so it is passed on as minizip gave it.
    int code = 0;

    bool ok() const { return status == ZipStatus::ok; }
};

struct ZipEntryInfo {
    std::string name;               // in UTF-8 (zip_names.h), from at most 255 stored bytes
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
    // ok, endOfList past the last entry (goToNext only), or failed.
    ZipResult goToFirst();
    ZipResult goToNext();
    std::optional<ZipEntryInfo> currentInfo();
    // Reads the current entry whole into `out`. At most `maxSize` bytes are accepted: a larger
    // entry (whatever it declares) yields entryTooLarge without reading further. Returns ok,
    // crcError, entryTooLarge or failed; `out` is empty unless ok.
    ZipResult readCurrent(std::vector<uint8_t>& out, uint64_t maxSize);
    // The same into `dest`, which holds `capacity` bytes: at least the size the entry declares
    // (failed otherwise). The entry's bytes are dest[0, declared size).
    ZipResult readCurrentInto(uint8_t* dest, size_t capacity, uint64_t maxSize);
    // The same in pieces of a bounded size, each handed to `take` as it is inflated, so that an
    // entry of any size passes through little memory. `take` returning false stops the read
    // (failed). The last piece has been taken when the CRC-32 check fails: whoever takes the
    // pieces keeps them apart until the result is ok.
    ZipResult readCurrentInPieces(const std::function<bool(const uint8_t*, size_t)>& take,
                                  uint64_t maxSize);
    // Closes the archive now. Closing a reader has nothing to report: its reads were judged as
    // they were made.
    void close();

private:
    template <typename At, typename Took>
    ZipResult readEntry(uint64_t maxSize, uint64_t chunkSize, uint64_t capacity, At at, Took took);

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
