#pragma once
// The one folder walk each system's side of the file system implements; the searches by name
// and pattern are built on it alike for every system.
#include <functional>
#include <string>

#include "platform/file_system.h"

namespace qvr::platform {

// Lists a folder ("" is the current one), calling `visit` with each entry whose name is
// `wanted` (never "." or "..") until it returns false. Entries whose link cannot be followed
// (dangling or looping) and links to folders are left out, so no caller ever walks into a link
// loop.
void listFolder(const std::string& folder, const std::function<bool(const std::string&)>& wanted,
                const std::function<bool(const DirEntry&)>& visit);

}  // namespace qvr::platform
