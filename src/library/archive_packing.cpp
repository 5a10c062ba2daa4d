#include "library/archive_packing.h"

#include "platform/file_system.h"

namespace qvr {

PackingOutcome packArchive(const PlannedArchive& archive) {
    PackingOutcome outcome;
    // An archive is only ever made anew: one that has appeared since the plan stays as it is.
    if (platform::resolvePath(archive.target)) {
        outcome.archiveAppeared = true;
        return outcome;
    }
    std::vector<ArchiveMember> members;
    for (const PackedFile& file : archive.files) members.push_back({file.path, file.entryName});
    outcome.written =
        writeVerifiedArchive(archive.target, members, platform::Replace::never, &outcome.error);
    // Its name can also be taken while the archive is being written.
    if (outcome.written == ArchiveWriteResult::replaceFailed &&
        platform::resolvePath(archive.target))
        outcome.archiveAppeared = true;
    if (!outcome.packed()) return outcome;
    deletePackedSources(members);
    outcome.files = int(members.size());
    for (const ArchiveMember& member : members) outcome.bytesPacked += member.size;
    outcome.bytesInArchive = platform::fileSize(archive.target).value_or(0);
    return outcome;
}

}  // namespace qvr
