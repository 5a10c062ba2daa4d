#include "app/save_state_history.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/game_file_names.h"
#include "platform/file_system.h"
#include "platform/name_case.h"

namespace qvr {

namespace {

void deleteState(const std::string& path) {
    platform::setNormalAttributes(path);
    platform::deleteFile(path);
}

bool sameContents(const std::string& a, const std::string& b) {
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    if (!first || !second) return false;
    std::vector<char> one(1 << 16), two(1 << 16);
    for (;;) {
        first.read(one.data(), std::streamsize(one.size()));
        second.read(two.data(), std::streamsize(two.size()));
        if (first.gcount() != second.gcount()) return false;
        if (!std::equal(one.begin(), one.begin() + first.gcount(), two.begin())) return false;
        if (first.gcount() == 0 || !first || !second) return first.eof() && second.eof();
    }
}

}  // namespace

// The game's files in the save folder, listed once for one operation (a folder of many games'
// saves is not read again for every name it looks up) and kept up to date with the operation's
// own renames, copies and deletions. Names are matched without regard to case; the first listed
// of names that differ only in case is the one taken.
class SaveStateHistory::Names {
public:
    explicit Names(const SaveStateHistory& files) : files_(files) {
        // The stem's own "*" or "?" only widen the listing; names are looked up exactly.
        for (const auto& entry : platform::findFiles(files.folder_, files.stem_ + ".*"))
            onDisk_.emplace(key(entry.name), entry.name);
    }
    // `suffix` as it is on disk, else in our spelling.
    std::string path(const std::string& suffix) const {
        const auto found = onDisk_.find(key(files_.stem_ + suffix));
        return platform::joinPath(files_.folder_,
                                  found != onDisk_.end() ? found->second : files_.stem_ + suffix);
    }
    bool exists(const std::string& suffix) const {
        return onDisk_.count(key(files_.stem_ + suffix)) != 0;
    }

    // Moves `from` to `to` unless `to` exists under any case; a missing source is no error.
    void renameIfFree(const std::string& from, const std::string& to) {
        if (exists(to) || !exists(from)) return;
        if (!platform::moveFile(path(from), path(to))) return;
        onDisk_.erase(key(files_.stem_ + from));
        onDisk_.emplace(key(files_.stem_ + to), files_.stem_ + to);
    }
    void copyReplacing(const std::string& from, const std::string& to) {
        const std::string target = path(to);
        if (platform::fileExists(target)) platform::setNormalAttributes(target);
        if (platform::copyFile(path(from), target, true))
            onDisk_.emplace(key(files_.stem_ + to), platform::baseName(target));
    }
    void remove(const std::string& suffix) {
        deleteState(path(suffix));
        onDisk_.erase(key(files_.stem_ + suffix));
    }

private:
    static std::u32string key(const std::string& name) { return platform::foldedName(name); }

    const SaveStateHistory& files_;
    std::unordered_map<std::u32string, std::string> onDisk_;
};

SaveStateHistory::SaveStateHistory(const std::string& saveFolder, const std::string& gameFileName)
    : folder_(saveFolder), stem_(fileStem(gameFileName)) {}

std::string SaveStateHistory::historySuffix(int k) {
    return k == kMaxSaveSlots ? ".z10" : ".zs" + std::to_string(k);
}

std::string SaveStateHistory::pathOf(const std::string& suffix) const {
    const std::string path = platform::joinPath(folder_, stem_ + suffix);
    return platform::resolvePath(path).value_or(path);
}

std::string SaveStateHistory::statePath() const { return pathOf(".zst"); }
std::string SaveStateHistory::historyPath(int k) const { return pathOf(historySuffix(k)); }
std::string SaveStateHistory::archivePath() const { return pathOf(".zip"); }

void SaveStateHistory::shiftBeforeRun(int slots) const {
    Names names(*this);
    shift(names, slots);
}

void SaveStateHistory::shift(Names& names, int slots) const {
    for (int k = slots - 1; k >= 1; --k) names.renameIfFree(historySuffix(k), historySuffix(k + 1));
    if (slots > 0) names.copyReplacing(".zst", historySuffix(1));
}

void SaveStateHistory::pushNewState(int slots) const {
    if (slots <= 0) return;
    Names names(*this);
    names.remove(historySuffix(slots));
    shift(names, slots);
}

bool SaveStateHistory::moveDown() const {
    Names names(*this);
    if (platform::fileExists(names.path(".zst"))) {
        if (!sameContents(names.path(".zst"), names.path(historySuffix(1)))) return false;
        names.remove(".zst");
    }
    for (int i = 1; i <= kMaxSaveSlots; ++i)
        names.renameIfFree(historySuffix(i), i == 1 ? ".zst" : historySuffix(i - 1));
    return true;
}

}  // namespace qvr
