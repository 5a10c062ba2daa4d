#pragma once
// The folder in the save folder that holds the current skin's extracted files.
#include <string>

#include "platform/file_system.h"

namespace qvr {

inline std::string skinWorkFolder(const std::string& saveDirectory) {
    return platform::joinPath(saveDirectory, "qvrskintmp");
}

}  // namespace qvr
