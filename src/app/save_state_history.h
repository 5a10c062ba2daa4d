#pragma once
// The rolling history of a game's save states in the save folder: base + ".zst" is the current
// state, base + ".zs1" to ".zs9" and ".z10" the older ones, ".zs1" the newest of them. Names are
// found without regard to case (the DOS build of the emulator writes them in upper case); files
// that QVR creates get the game's own spelling and lower-case extensions.
#include <string>

namespace qvr {

inline constexpr int kMaxSaveSlots = 10;

class SaveStateHistory {
public:
    // `saveFolder` absolute; the base is the game's file name cut before its last dot.
    SaveStateHistory(const std::string& saveFolder, const std::string& gameFileName);

    std::string statePath() const;         // base + ".zst" as it is on disk, if it is
    std::string historyPath(int k) const;  // k = 1 to 10, as it is on disk, if it is
    std::string archivePath() const;       // base + ".zip" as it is on disk, if it is
    const std::string& folder() const { return folder_; }
    const std::string& stem() const { return stem_; }

    // Before the run, with N > 0 slots: every history file moves one place older (a rename that
    // fails is skipped) and the current state is copied to ".zs1".
    void shiftBeforeRun(int slots) const;
    // A new state was saved during the run: the oldest of N history files falls out, the others
    // move one place older and the new state is copied to ".zs1".
    void pushNewState(int slots) const;
    // After the run: ".zs1" (the copy of the current state that the two steps above keep)
    // becomes the current state again and every older file moves one place newer. Done only
    // when ".zs1" is a true copy of the current state, so a state that for any reason never
    // reached the history is never deleted; false when the history was left as it was.
    bool moveDown() const;

private:
    class Names;
    void shift(Names& names, int slots) const;
    // `suffix` as it is on disk (first match without regard to case), else in our spelling.
    std::string pathOf(const std::string& suffix) const;
    static std::string historySuffix(int k);

    std::string folder_;
    std::string stem_;
};

}  // namespace qvr
