#pragma once
// Packing the planned archives on worker threads: deflating at level 9 is the slow part of
// compression, and archives of different games share no file, so several are written at once.
// Each is packed whole by one thread (written, read back, put in place, its files deleted) and
// the outcomes come back in the order the archives were handed over.
#include <cstdint>

#include "archive/verified_archive.h"
#include "library/compression_plan.h"
#include "library/ordered_workers.h"

namespace qvr {

struct PackingOutcome {
    bool archiveAppeared = false;  // a file of the target's name appeared since the plan: not made
    ArchiveWriteResult written = ArchiveWriteResult::written;
    int error = 0;  // errno of the step that failed, when known
    int files = 0;  // packed (and deleted unless changed meanwhile)
    uint64_t bytesPacked = 0;
    uint64_t bytesInArchive = 0;
    bool packed() const { return !archiveAppeared && written == ArchiveWriteResult::written; }
};

// Makes one planned archive anew and, once it reads back equal to its files, deletes them. A
// file changed since it was packed stays: it is newer than its copy in the archive.
PackingOutcome packArchive(const PlannedArchive& archive);

// Every archive handed over is packed, even when the workers go before its outcome is taken.
class PackingWorkers : public OrderedWorkers<PlannedArchive, PackingOutcome> {
public:
    explicit PackingWorkers(int threads)
        : OrderedWorkers(threads, [] { return Work(packArchive); }) {}
};

}  // namespace qvr
