#include "emulator/dos_name_swap.h"

#include <algorithm>
#include <filesystem>

#include "emulator/foreign_paths.h"
#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/name_case.h"
#include "platform/text_fields.h"

namespace qvr {

namespace {

constexpr char kJournalMark[] = "QVR DOS names 1";
constexpr char kJournalName[] = "qvr-dos-names.journal";

std::string stemOf(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// The part after "stem." when `name` is one of the files of `stem` (without regard to case).
std::optional<std::string> extensionOf(const std::string& name, const std::string& stem) {
    const auto matched = platform::prefixBytes(name, stem + ".");
    if (!matched || *matched == name.size()) return std::nullopt;
    return name.substr(*matched);
}

bool stemTaken(const std::string& stem, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return extensionOf(name, stem).has_value();
    });
}

// An extension the DOS program can be shown: a short name of its own ("SRM", "ZS1", "Z10").
bool dosExtension(const std::string& extension) {
    std::string upper = extension;
    std::transform(upper.begin(), upper.end(), upper.begin(), platform::asciiUpper);
    return !upper.empty() && isShortName("X." + upper) && upper != "ZIP";
}

// A name that stays inside its folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find_first_not_of('.') != std::string::npos;
}

bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const platform::DirEntry& entry : platform::findFiles(folder, "*"))
        if (!entry.isFolder) names.push_back(entry.name);
    return names;
}

}  // namespace

std::string dosRunFileName(const std::string& fileName,
                           const std::vector<std::string>& saveFolderNames) {
    std::string upper = fileName;
    std::transform(upper.begin(), upper.end(), upper.begin(), platform::asciiUpper);
    if (isShortName(upper)) return fileName;
    // An alias whose base already names files in the save folder is passed over, as one taken.
    std::vector<std::string> passedOver;
    for (;;) {
        std::string alias = shortAlias(fileName, passedOver);
        if (!stemTaken(stemOf(alias), saveFolderNames)) return alias;
        passedOver.push_back(std::move(alias));
    }
}

std::string dosNameJournalPath(const std::string& programFolder) {
    return platform::joinPath(programFolder, kJournalName);
}

std::string journalText(const DosNameSwap& swap) {
    std::string text = kJournalMark;
    for (const std::string* field : {&swap.saveFolder, &swap.stem, &swap.aliasStem}) {
        text += '\0';
        text += *field;
    }
    for (const std::string& name : swap.renamed) {
        text += '\0';
        text += name;
    }
    return text;
}

bool parseJournal(const std::string& text, DosNameSwap& swap) {
    const std::vector<std::string> fields = platform::splitFields(text, '\0');
    if (fields.size() < 4 || fields[0] != kJournalMark || fields[1].empty() ||
        !std::all_of(fields.begin() + 2, fields.end(), isPlainName))
        return false;
    swap = {fields[1], fields[2], fields[3], {fields.begin() + 4, fields.end()}};
    return true;
}

DosNameSwap swapToAlias(const std::string& journalPath, const std::string& saveFolder,
                        const std::string& fileName, const std::string& runFileName) {
    DosNameSwap swap{saveFolder, stemOf(fileName), stemOf(runFileName), {}};
    for (const std::string& name : namesIn(saveFolder)) {
        const auto extension = extensionOf(name, swap.stem);
        if (extension && dosExtension(*extension)) swap.renamed.push_back(name);
    }
    // Written down before the first rename: without the journal nothing is renamed, since a
    // run killed half-way could not be undone. It guards against QVR or the emulator being
    // killed, which the system's cache survives; after a crash of the system itself the files
    // may keep the alias, but nothing is lost.
    const std::string text = journalText(swap);
    if (!platform::writeFileAtomically(journalPath, text.data(), text.size(),
                                       platform::Durability::cached)
             .ok()) {
        swap.renamed.clear();
        return swap;
    }
    for (const std::string& name : swap.renamed)
        platform::moveFile(
            platform::joinPath(saveFolder, name),
            platform::joinPath(saveFolder, swap.aliasStem + "." + *extensionOf(name, swap.stem)));
    return swap;
}

void restoreOwnNames(const std::string& journalPath, const DosNameSwap& swap) {
    bool allRestored = true;
    for (const std::string& name : namesIn(swap.saveFolder)) {
        const auto extension = extensionOf(name, swap.aliasStem);
        if (!extension) continue;
        std::string own = swap.stem + "." + *extension;
        for (const std::string& renamed : swap.renamed)
            if (extensionOf(renamed, swap.stem) == *extension) own = renamed;
        if (!platform::moveFile(platform::joinPath(swap.saveFolder, name),
                                platform::joinPath(swap.saveFolder, own)))
            allRestored = false;
    }
    if (allRestored) platform::deleteFile(journalPath);
}

void undoInterruptedSwap(const std::string& journalPath, const std::string& saveFolder) {
    const auto bytes = platform::readWholeFile(journalPath, 1 << 20);
    if (!bytes) return;
    DosNameSwap swap;
    if (!parseJournal(std::string(bytes->begin(), bytes->end()), swap)) {
        platform::deleteFile(journalPath);
        return;
    }
    // A journal of another folder (the save folder was changed since, or the journal was
    // planted) renames nothing: the files there are not this configuration's to touch.
    if (sameFolder(swap.saveFolder, saveFolder)) restoreOwnNames(journalPath, swap);
}

}  // namespace qvr
