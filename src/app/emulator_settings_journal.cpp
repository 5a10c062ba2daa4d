/*
 * Keeps the general emulator settings in a journal file in the program folder for the span of a
 * launch. recordGeneralSettings writes the emulator folder, build, save folder and options as four
 * text fields. forgetGeneralSettings deletes the file once they are written back, and
 * restoreGeneralSettings replays a journal left behind. The options travel as lowercase
 * hexadecimal, two characters per byte, and are read back only when the length and every digit
 * match.
 */
#include "app/emulator_settings_journal.h"

#include <optional>

#include "app/journal_file.h"
#include "emulator/emulator_files.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

constexpr char kJournalMark[] = "QVR general emulator settings 1";
constexpr char kJournalName[] = "qvr-emulator-settings.journal";

// Any build other than windows is stored as dos; restore accepts exactly these two words.
std::string buildText(EmulatorBuild build) {
    return build == EmulatorBuild::windows ? "windows" : "dos";
}

// The 79 bytes in hexadecimal: a field of the journal holds no zero byte.
std::string optionsText(const GameOptions& options) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < sizeof(GameOptions); ++i) {
        text += digits[optionBytes(options)[i] >> 4];
        text += digits[optionBytes(options)[i] & 15];
    }
    return text;
}

// A text of the wrong length, or with any character outside 0-9 and a-f (upper case included),
// gives nothing; each byte is high digit times 16 plus low, so "a3" gives 163.
std::optional<GameOptions> parseOptions(const std::string& text) {
    if (text.size() != 2 * sizeof(GameOptions)) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    GameOptions options;
    for (size_t i = 0; i < sizeof(GameOptions); ++i) {
        const int high = digit(text[2 * i]), low = digit(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        optionBytes(options)[i] = uint8_t(high << 4 | low);
    }
    return options;
}

}  // namespace

std::string emulatorSettingsJournalPath(const std::string& programFolder) {
    return platform::joinPath(programFolder, kJournalName);
}

platform::WriteResult recordGeneralSettings(const std::string& journalPath,
                                            const GeneralEmulatorSettings& general) {
    // Flushed: the record must outlive a power cut that the changed files outlive.
    return writeJournal(journalPath, kJournalMark,
                        {general.emulator.folder, buildText(general.emulator.build),
                         general.saveDirectory, optionsText(general.options)},
                        platform::Durability::flushed);
}

void forgetGeneralSettings(const std::string& journalPath, bool written) {
    if (written) platform::deleteFile(journalPath);
}

void restoreGeneralSettings(const std::string& journalPath, const EmulatorSetup& emulator,
                            MessageSink& messages) {
    if (!platform::fileExists(journalPath)) return;
    const auto fields = readJournal(journalPath, kJournalMark);
    const auto options = fields && fields->size() == 4 ? parseOptions((*fields)[3]) : std::nullopt;
    // An unreadable record, a wrong field count, an empty folder, an unknown build or bad options
    // count as damage: the file is deleted and nothing is written.
    if (!options || (*fields)[0].empty() || ((*fields)[1] != "dos" && (*fields)[1] != "windows")) {
        platform::deleteFile(journalPath);
        return;
    }
    // A sound record for another folder, or with no emulator configured, stays untouched for a
    // later start.
    if (emulator.folder.empty() || !platform::sameFolder((*fields)[0], emulator.folder)) return;
    GeneralEmulatorSettings general;
    general.emulator.folder = emulator.folder;
    general.emulator.build =
        (*fields)[1] == "windows" ? EmulatorBuild::windows : EmulatorBuild::dos;
    general.saveDirectory = (*fields)[2];
    general.options = *options;
    // The journal is deleted only when writeEmulatorFiles reports success, so a failed write is
    // retried at the next start.
    forgetGeneralSettings(journalPath,
                          writeEmulatorFiles(general.emulator.folder, general.emulator.build,
                                             general.options, general.saveDirectory, messages));
}

}  // namespace qvr
