/*
 * Holds an in-memory picture of folders as the plan will leave them. Each folder is listed from
 * disk once, under its canonical path, so two spellings of one folder share one listing. remove
 * and add then edit that listing and not the disk. Lookups by name, folder comparisons and
 * containment checks all go through the same canonical keys.
 */
#include "library/planned_folders.h"

#include <algorithm>
#include <filesystem>

#include "platform/name_case.h"

namespace qvr {

namespace {

using platform::sameName;

}  // namespace

const std::string& PlannedFolders::key(const std::string& folder) {
    auto known = keys_.find(folder);
    if (known != keys_.end()) return known->second;
    std::error_code error;
    // An empty folder means the current one; if canonicalising fails, the text as given becomes
    // the key.
    const auto canonical = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, error);
    return keys_.emplace(folder, error ? folder : canonical.string()).first->second;
}

std::vector<platform::DirEntry>& PlannedFolders::listing(const std::string& folder) {
    const std::string& canonical = key(folder);
    auto known = listings_.find(canonical);
    if (known == listings_.end())
        known = listings_.emplace(canonical, platform::findFiles(folder, "*")).first;
    return known->second;
}

std::optional<platform::DirEntry> PlannedFolders::resolve(const std::string& folder,
                                                          const std::string& name) {
    for (const platform::DirEntry& entry : listing(folder))
        if (sameName(entry.name, name)) return entry;
    return std::nullopt;
}

void PlannedFolders::remove(const std::string& folder, const std::string& name) {
    auto& entries = listing(folder);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const platform::DirEntry& e) { return e.name == name; }),
                  entries.end());
}

void PlannedFolders::add(const std::string& folder, const platform::DirEntry& entry) {
    listing(folder).push_back(entry);
}

bool PlannedFolders::within(const std::string& folder, const std::string& outer) {
    const std::string& inner = key(folder);
    const std::string& around = key(outer);
    // Example: "/roms/snes" lies within "/roms" because the character after the prefix is '/',
    // while "/roms2" does not.
    return inner == around || (inner.size() > around.size() && inner.starts_with(around) &&
                               (around.back() == '/' || inner[around.size()] == '/'));
}

}  // namespace qvr
