#include "archive/zip_io.h"

#include <zlib.h>

#include "archive/zip_names.h"

namespace qvr {

namespace {

// minizip's own default for the deflate state's memory.
constexpr int kDeflateMemoryLevel = 8;

platform::AtomicFile& fileOf(voidpf opaque) { return *static_cast<platform::AtomicFile*>(opaque); }

voidpf ZCALLBACK openFile(voidpf opaque, const void*, int) { return opaque; }

// Archives are always made anew, never appended to: nothing is read back while writing.
uLong ZCALLBACK readFile(voidpf, voidpf, void*, uLong) { return 0; }

uLong ZCALLBACK writeFile(voidpf opaque, voidpf, const void* buffer, uLong size) {
    return fileOf(opaque).write(buffer, size) ? size : 0;
}

ZPOS64_T ZCALLBACK tellFile(voidpf opaque, voidpf) {
    return fileOf(opaque).position().value_or(ZPOS64_T(-1));
}

long ZCALLBACK seekFile(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
    using From = platform::AtomicFile::From;
    const From from = origin == ZLIB_FILEFUNC_SEEK_CUR   ? From::current
                      : origin == ZLIB_FILEFUNC_SEEK_END ? From::end
                                                         : From::start;
    return fileOf(opaque).seek(int64_t(offset), from) ? 0 : -1;
}

// The AtomicFile is closed by its commit, or removed when the archive is abandoned.
int ZCALLBACK closeFile(voidpf, voidpf) { return 0; }

int ZCALLBACK testError(voidpf opaque, voidpf) { return fileOf(opaque).result().ok() ? 0 : 1; }

}  // namespace

zlib_filefunc64_def atomicFileIo(platform::AtomicFile& file) {
    return {openFile, readFile, writeFile, tellFile, seekFile, closeFile, testError, &file};
}

int openZipEntry(zipFile archive, const std::string& name, const zip_fileinfo& info, int method,
                 bool raw, uint64_t size) {
    return zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   method, 9, raw ? 1 : 0, -MAX_WBITS, kDeflateMemoryLevel,
                                   Z_DEFAULT_STRATEGY, nullptr, 0, 0, zipNameFlags(name),
                                   size >= 0xFFFFFFFFu ? 1 : 0);
}

}  // namespace qvr
