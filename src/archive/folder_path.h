#pragma once
// Creating every folder along a path.
#include <string>

namespace qvr {

// Creates the folder before each separator, from the first, and then the whole path; failures
// (a folder that exists, a root) are ignored. A path without a separator creates nothing.
void createFolderPath(const std::string& path);

}  // namespace qvr
