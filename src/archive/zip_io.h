#pragma once
// minizip glue shared by the archive writers: an archive written through an AtomicFile (so a
// full disk or a refused folder is known with its cause) and a new entry opened with the name
// flags of zip_names.h.
#include <minizip/zip.h>

#include <string>

#include "platform/atomic_file.h"

namespace qvr {

// Functions through which minizip writes into `file` (which must outlive the archive handle).
zlib_filefunc64_def atomicFileIo(platform::AtomicFile& file);

// Opens a new entry, deflated at level 9 unless `raw` (its compressed bytes are then copied in
// as they are, with `method`), a Zip64 entry when `size` needs one.
int openZipEntry(zipFile archive, const std::string& name, const zip_fileinfo& info, int method,
                 bool raw, uint64_t size);

}  // namespace qvr
