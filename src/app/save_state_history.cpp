#include "app/save_state_history.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "app/game_file_names.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

// Moves `from` to `to` unless `to` exists under any case; a missing source is no error.
void renameIfFree(const std::string& from, const std::string& to) {
    if (platform::resolvePath(to)) return;
    platform::moveFile(from, to);
}

void deleteState(const std::string& path) {
    platform::setNormalAttributes(path);
    platform::deleteFile(path);
}

void copyReplacing(const std::string& from, const std::string& to) {
    if (platform::fileExists(to)) platform::setNormalAttributes(to);
    platform::copyFile(from, to, true);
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
    for (int k = slots - 1; k >= 1; --k) renameIfFree(historyPath(k), historyPath(k + 1));
    if (slots > 0) copyReplacing(statePath(), historyPath(1));
}

void SaveStateHistory::pushNewState(int slots) const {
    if (slots <= 0) return;
    deleteState(historyPath(slots));
    shiftBeforeRun(slots);
}

bool SaveStateHistory::moveDown() const {
    const std::string state = statePath();
    if (platform::fileExists(state)) {
        if (!sameContents(state, historyPath(1))) return false;
        deleteState(state);
    }
    for (int i = 1; i <= kMaxSaveSlots; ++i)
        renameIfFree(historyPath(i), i == 1 ? statePath() : historyPath(i - 1));
    return true;
}

}  // namespace qvr
