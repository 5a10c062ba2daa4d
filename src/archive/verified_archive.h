#pragma once
// Packing files into a zip archive so that no source is ever deleted before its copy is safe:
// the archive is written under a fresh temporary name beside its target, closed, and every
// entry read back and checked (CRC-32 and size) against what was read from its source; only
// then does it replace the target. Files of any size are streamed in pieces.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace qvr {

struct ArchiveMember {
    std::string path;       // the source file
    std::string entryName;  // its name inside the archive
    // Filled in while packing: what was read, so that a file changed since is not deleted.
    uint64_t size = 0;
    std::filesystem::file_time_type modified{};
};

enum class ArchiveWriteResult {
    written,           // the target now holds every member, verified
    sourceUnreadable,  // a member could not be opened or read
    writeFailed,       // writing or closing the archive failed (for example a full disk)
    verifyFailed,      // an entry did not read back with its source's CRC-32 and size
    replaceFailed,     // the verified archive could not be put in the target's place
    notFlushed,        // it took the target's place, but its folder could not be flushed to the
                       // disk: a power loss may bring the old one back, so no source may go
};

// Writes a new archive at `target` holding `members` in order (deflate, level 9, each entry
// stamped with its file's DOS date and time). With Replace::never a file that takes the
// target's name while the archive is being written is kept, and the result is replaceFailed.
// On any result but `written` and `notFlushed` the temporary file is gone and the target is as
// it was. The archive's permissions are no wider than its most private member's. `error`, when
// given, receives the errno of the step that failed (0 when none is known).
ArchiveWriteResult writeVerifiedArchive(const std::string& target,
                                        std::vector<ArchiveMember>& members,
                                        platform::Replace replace = platform::Replace::existing,
                                        int* error = nullptr);

// True when the archive at `archivePath` holds, for each member, an entry of its name (without
// regard to case) whose bytes equal its file; fills in each member's size and time for
// deletePackedSources. A kill between an archive's placing and its sources' deletion leaves
// sources that this tells apart from files that merely share a name with an entry.
bool archiveHoldsSources(const std::string& archivePath, std::vector<ArchiveMember>& members);

// After `written`: deletes each member's source (clearing a read-only attribute first), unless
// it changed after it was packed. Returns how many were deleted.
int deletePackedSources(const std::vector<ArchiveMember>& members);

}  // namespace qvr
