#include "platform/file_system.h"
#include "platform/windows_api.h"

namespace qvr::platform {

// Windows flushes a whole volume only for an administrator; everyone else flushes each file.
// So the files under `path` are flushed one by one, and what cannot be opened fails the call.
bool flushFileSystem(const std::string& path) {
    bool flushed = true;
    for (const DirEntry& entry : findFiles(path, "*")) {
        if (entry.isFolder) continue;
        windows::Handle file(CreateFileW(windows::apiPath(joinPath(path, entry.name)).c_str(),
                                         GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
        flushed = file && FlushFileBuffers(file.get()) && flushed;
    }
    return flushed;
}

}  // namespace qvr::platform
