#pragma once
// Makes a file or folder look unchanged for a while, as what a killed program left behind does.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

namespace qvr::test {

// Sets the entry's times (a link's own, not what it points to) `seconds` into the past; false
// when that fails.
inline bool makeOld(const std::string& path, std::time_t seconds = 3600) {
    const timespec then{std::time(nullptr) - seconds, 0};
    const timespec times[2] = {then, then};
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace qvr::test
