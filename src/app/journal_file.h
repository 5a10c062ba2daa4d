#pragma once
// The small journals beside qvr.cfg that let the next start finish what a killed launch began:
// a first field that names the kind and version, then fields separated by zero bytes (paths and
// names may hold any other byte). Written whole or not at all.
#include <optional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace qvr {

// The fields of the journal at `path` when its first one is `mark`; nullopt when there is none
// or it is of another kind.
std::optional<std::vector<std::string>> readJournal(const std::string& path,
                                                    const std::string& mark);

platform::WriteResult writeJournal(const std::string& path, const std::string& mark,
                                   const std::vector<std::string>& fields,
                                   platform::Durability durability);

}  // namespace qvr
