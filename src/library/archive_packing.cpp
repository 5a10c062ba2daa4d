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
    outcome.written = writeVerifiedArchive(archive.target, members);
    if (!outcome.packed()) return outcome;
    deletePackedSources(members);
    outcome.files = int(members.size());
    for (const ArchiveMember& member : members) outcome.bytesPacked += member.size;
    outcome.bytesInArchive = platform::fileSize(archive.target).value_or(0);
    return outcome;
}

}  // namespace qvr
