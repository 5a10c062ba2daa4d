#pragma once
// The folders as they will be once the planned steps have run: each folder is listed once, and
// the plan's packing and moving are applied to the listing instead of the disk. A later game of
// the plan sees what an earlier one leaves (an archive made, files gone), and a dry run shows
// exactly what the real run does, without touching anything.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace qvr {

class PlannedFolders {
public:
    // The entries of `folder` (as it will be) whose names `wanted` accepts, in listing order;
    // entries the plan adds come after the listed ones.
    template <typename Wanted>
    std::vector<platform::DirEntry> find(const std::string& folder, Wanted wanted) {
        std::vector<platform::DirEntry> found;
        for (const platform::DirEntry& entry : listing(folder))
            if (wanted(entry.name)) found.push_back(entry);
        return found;
    }
    // The entry of `folder` called `name` without regard to case, or nullopt.
    std::optional<platform::DirEntry> resolve(const std::string& folder, const std::string& name);
    // The plan takes an entry away (packed and deleted, or moved), or adds one.
    void remove(const std::string& folder, const std::string& name);
    void add(const std::string& folder, const platform::DirEntry& entry);
    // True when `folder` is `outer` or lies below it (links and "." resolved).
    bool within(const std::string& folder, const std::string& outer);
    bool sameFolder(const std::string& a, const std::string& b) { return key(a) == key(b); }

private:
    std::vector<platform::DirEntry>& listing(const std::string& folder);
    const std::string& key(const std::string& folder);

    std::map<std::string, std::string> keys_;  // folder as given -> its canonical form
    std::map<std::string, std::vector<platform::DirEntry>> listings_;
};

}  // namespace qvr
