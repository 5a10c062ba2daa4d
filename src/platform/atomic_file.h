#pragma once
// Our own files (qvr.cfg, qvr.dat, the reports, archives) are replaced whole or not at all. The
// new contents go into a fresh temporary file beside the target, created exclusively and never
// through a link, named ".<target>.XXXXXX.qvrtmp"; it is flushed, renamed over the target and
// the folder is flushed after it, so that neither a crash, a full disk nor a link planted at a
// predictable name can cost the user a file.
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qvr::platform {

enum class WriteOutcome {
    written,
    notCreated,   // no temporary file could be made beside the target
    notWritten,   // writing or flushing the data failed (a full disk, an I/O error)
    notReplaced,  // the new file could not take the target's place
};

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::written;
    int error = 0;  // errno of the step that failed

    bool ok() const { return outcome == WriteOutcome::written; }
    // The cause in the system's words, e.g. "No space left on device".
    std::string cause() const;
};

enum class Replace { existing, never };

// What a link at the target's name is taken for.
enum class Links {
    replace,  // our own files: the link itself gives way to the new file
    follow,   // files we edit for another program: the file the link names is replaced, and
              // the link the user set up stays
};

enum class Durability {
    flushed,  // on the disk before it takes the target's place, and its folder after the rename
    cached,   // a copy of data kept safe elsewhere: left to the system's own write-back
};

struct AtomicWriteFaults;

// One file being written under its temporary name. Destroyed without a successful commit() it
// removes its temporary file and leaves the target as it was.
class AtomicFile {
public:
    // An existing file's permissions carry over (made writable by its owner, as clearing a
    // read-only attribute does). With Links::replace a link at `target` is itself replaced: the
    // file it points to, which may lie anywhere, is never written and lends the new file nothing.
    explicit AtomicFile(const std::string& target, Links links = Links::replace);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Positioning the file being written (an archive writer seeks back to fill in sizes):
    // from the start, the current position or the end. Both give the new position, or nullopt
    // when that failed.
    enum class From { start, current, end };
    std::optional<uint64_t> seek(int64_t offset, From from);
    std::optional<uint64_t> position() { return seek(0, From::current); }
    // Its name, for a writer that opens the file itself (an archive library); the lock held on
    // it here still tells removeStaleTemporaryFiles that it is being written.
    const std::string& temporaryPath() const { return path_; }
    // Writes all bytes at the current position; false when that failed (kept for commit()).
    bool write(const void* data, size_t size);
    // The first failure so far, or ok.
    const WriteResult& result() const { return result_; }
    // Narrows the new file's permissions to those the file at `source` has (a copy is never
    // readable by more people than its original); the owner keeps reading and writing it.
    void limitPermissionsTo(const std::string& source);
    // After a commit: 0 when the folder holding the target was flushed after the rename (or the
    // file system cannot flush a folder), otherwise the errno of that flush. Until it is flushed
    // a power loss may bring back the old file, so no copy's original may be deleted yet.
    int folderFlushError() const { return folderFlushError_; }
    // Flushes the data and puts the file in the target's place: with Replace::never it fails
    // when the target exists. Fails at once when an earlier step failed.
    WriteResult commit(Replace replace, Durability durability = Durability::flushed);

private:
    void fail(WriteOutcome outcome, int error);
    // The faults the tests asked for, kept when the file is made (the same on every system).
    void takeInjectedFaults(const AtomicWriteFaults& injected);
    // The system's own write of all `size` bytes; false, with the file failed, on an error.
    bool writeBytes(const uint8_t* data, size_t size);

    std::string target_;
    std::string path_;
    int fd_ = -1;
    bool created_ = false;
    bool committed_ = false;
    uint64_t written_ = 0;
    int folderFlushError_ = 0;
    std::optional<uint64_t> byteLimit_;  // the test seam's full disk
    int limitError_ = 0;
    std::optional<int> flushFault_;  // the test seam's failing folder flush
    WriteResult result_;
};

// Replaces (or creates) the file at `path` with `data` through an AtomicFile. Many files written
// `cached` are made durable together by one platform::flushFileSystem.
WriteResult writeFileAtomically(const std::string& path, const void* data, size_t size,
                                Durability durability = Durability::flushed,
                                Links links = Links::replace);

// True for the names AtomicFile gives its temporary files.
bool isTemporaryFileName(const std::string& name);

// Age past which a temporary file nobody holds is a leftover: a live writer keeps a lock on its
// file, and the age covers the instant between creating the file and taking that lock.
inline constexpr std::chrono::seconds kStaleTemporaryAge{5};

// Deletes what a killed writer left in `folder`: regular files with our temporary names, not
// changed for `minimumAge` and held by no writer. Returns how many went.
int removeStaleTemporaryFiles(const std::string& folder,
                              std::chrono::seconds minimumAge = kStaleTemporaryAge);

// Test seams: the faults a full disk and a planted name cause, on demand. Reset by passing {}.
struct AtomicWriteFaults {
    // Each file takes this many bytes; the write that goes past them fails with failureError.
    std::optional<uint64_t> bytesPerFile = {};
    int failureError = ENOSPC;
    // The temporary name (within the target's folder) for each attempt, in place of a random one.
    std::function<std::string(const std::string& targetName, int attempt)> temporaryName = {};
    // Flushing the target's folder after the rename fails with this errno.
    std::optional<int> folderFlushError = {};
};
void setAtomicWriteFaultsForTesting(AtomicWriteFaults faults);

}  // namespace qvr::platform
