#pragma once
// A DOS program sees only short 8.3 names and writes a game's save files under the name it was
// given. A game whose file name is longer is given a short alias instead, and the game's save
// files carry that alias for the length of the run: they are renamed to it before the run and
// back afterwards, so that outside the run they keep the game's own name. The renames are
// written down first in a journal, so a run that is killed half-way is undone on the next start.
#include <string>
#include <vector>

namespace qvr {

// The game's names during one run in the save folder.
struct DosNameSwap {
    std::string saveFolder;  // absolute
    std::string stem;        // the game's own base name: "Super Mario World"
    std::string aliasStem;   // what the emulator uses meanwhile: "SUPERM~1"
    // The files renamed before the run, by their own names: they get exactly these back.
    std::vector<std::string> renamed;
};

// The file name the DOS program is given for the game: its own name when DOS can show it as it
// is (apart from case), otherwise a short alias whose base no file in the save folder
// (`saveFolderNames`) starts with, so that the files the emulator writes under it are this
// game's alone.
std::string dosRunFileName(const std::string& fileName,
                           const std::vector<std::string>& saveFolderNames);

// The journal beside QVR's settings.
std::string dosNameJournalPath(const std::string& programFolder);

// Writes the journal, then renames the game's save files whose extension DOS can show (one to
// three DOS characters; never the save archive) to the alias. Returns the swap with the renamed
// files filled in. A rename that fails leaves that file under its own name.
DosNameSwap swapToAlias(const std::string& journalPath, const std::string& saveFolder,
                        const std::string& fileName, const std::string& runFileName);

// Gives every file of the alias the game's own name back (a file it renamed its own name, a
// file the emulator made the game's base name and the extension it was written with), never
// replacing a file; then removes the journal, unless a file could not be renamed: that is
// tried again on the next start.
void restoreOwnNames(const std::string& journalPath, const DosNameSwap& swap);

// The next start: a journal left behind by a run that never ended is carried out backwards.
// Nothing happens when there is none. Only a journal of `saveFolder` (the configured save folder,
// the one the journal belongs to) is acted on, and only on plain names inside it: a journal that
// names another folder, or a name with a folder part, is left alone.
void undoInterruptedSwap(const std::string& journalPath, const std::string& saveFolder);

// The journal's bytes and back: the journal names paths that may hold any byte but zero. A
// journal whose names are not plain file names (a separator, "." or "..") does not parse.
std::string journalText(const DosNameSwap& swap);
bool parseJournal(const std::string& text, DosNameSwap& swap);

}  // namespace qvr
