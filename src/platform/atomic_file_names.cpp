/*
 * Holds the parts of the atomic writer that every system shares: building and recognising
 * temporary names, the injected test faults kept under a mutex, the byte-limited write() over each
 * system's own writeBytes, and writeFileAtomically. The constructor reads currentAtomicWriteFaults
 * once and takeInjectedFaults copies them into the file, so later changes to the faults leave
 * files already made untouched. writeFileAtomically ignores write()'s result: commit() fails at
 * once on any earlier failure, so its result reports the first one.
 */
#include "platform/atomic_file_names.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <random>
#include <utility>

namespace qvr::platform {

namespace {

constexpr char kSuffix[] = ".qvrtmp";
// Excludes the terminating null, so this is 7.
constexpr size_t kSuffixLength = sizeof kSuffix - 1;
constexpr size_t kRandomLength = 6;
// ".", the target's name cut to this length, ".", the random part and the suffix stay within
// the 255 bytes a file name may have.
constexpr size_t kMaxTargetPart = 240;
constexpr char kRandomDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

std::mutex faultsLock;
AtomicWriteFaults faults;

// strchr also finds the string's terminating null, so a '\0' byte must be rejected on its own.
bool isRandomPart(const std::string& text) {
    for (char c : text)
        if (!std::strchr(kRandomDigits, c) || c == '\0') return false;
    return true;
}

}  // namespace

AtomicWriteFaults currentAtomicWriteFaults() {
    std::lock_guard lock(faultsLock);
    return faults;
}

void setAtomicWriteFaultsForTesting(AtomicWriteFaults injected) {
    std::lock_guard lock(faultsLock);
    faults = std::move(injected);
}

void AtomicFile::takeInjectedFaults(const AtomicWriteFaults& injected) {
    byteLimit_ = injected.bytesPerFile;
    limitError_ = injected.failureError;
    flushFault_ = injected.folderFlushError;
}

bool AtomicFile::write(const void* data, size_t size) {
    if (!result_.ok()) return false;
    size_t allowed = size;
    if (byteLimit_)
        allowed = size_t(std::min<uint64_t>(size, *byteLimit_ - std::min(*byteLimit_, written_)));
    if (!writeBytes(static_cast<const uint8_t*>(data), allowed)) return false;
    written_ += allowed;
    if (allowed < size) {
        fail(WriteOutcome::notWritten, limitError_);
        return false;
    }
    return true;
}

std::string randomTemporaryName(const std::string& targetName) {
    std::random_device random;
    // Appended piece by piece: GCC 12 sees a false overlap in a text put in front (-Wrestrict).
    std::string name(1, '.');
    name += targetName.substr(0, kMaxTargetPart);
    name += '.';
    // 36 is the count of characters in kRandomDigits: ten digits and 26 letters.
    for (size_t i = 0; i < kRandomLength; ++i) name += kRandomDigits[random() % 36];
    return name + kSuffix;
}

bool isTemporaryFileName(const std::string& name) {
    // That is 1 + 6 + 7 = 14. The shortest accepted name is 16 bytes: the leading dot, one byte of
    // target name, and the tail, as in ".a.k3x9q0.qvrtmp".
    constexpr size_t kTail = 1 + kRandomLength + kSuffixLength;  // ".XXXXXX.qvrtmp"
    if (name.size() < 2 + kTail || name[0] != '.') return false;
    if (name.compare(name.size() - kSuffixLength, kSuffixLength, kSuffix) != 0) return false;
    return name[name.size() - kTail] == '.' &&
           isRandomPart(name.substr(name.size() - kTail + 1, kRandomLength));
}

std::string WriteResult::cause() const {
    return error != 0 ? std::strerror(error) : "unknown error";
}

WriteResult writeFileAtomically(const std::string& path, const void* data, size_t size,
                                Durability durability, Links links) {
    AtomicFile file(path, links);
    file.write(data, size);
    return file.commit(Replace::existing, durability);
}

}  // namespace qvr::platform
