#pragma once
// A folder in the save folder that files are set aside in (qvr_save_exists, qvr_unmatched):
// a file moves in under its bare name, or the first numbered name that no file there holds.
// Nothing in it is ever overwritten, and a move that fails for another reason is not retried.
#include <optional>
#include <string>

namespace qvr {

class SetAsideFolder {
public:
    explicit SetAsideFolder(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    // Creates the folder when it is missing. False when it cannot be made, or is not a folder
    // of its own (a link would send the files elsewhere).
    bool ready();
    // Moves `from` into the folder (clearing its read-only attribute first); the name it took,
    // or nullopt when it stays where it was.
    std::optional<std::string> moveIn(const std::string& from);

private:
    std::string path_;
    std::optional<bool> ready_;
};

}  // namespace qvr
