/*
 * Runs the emulator's DOS program under DOSBox. Each run gets a private, locked folder under the
 * temporary folder. That folder holds links c (the working folder), d (the save folder) and e/<ROM
 * name>, plus a generated dosbox.conf whose autoexec mounts them and types the program with its
 * switches. prepareNames swaps long save names to a short alias through the journal and hands back
 * the restore step. removeStaleDosBoxRunFolders clears old, unlocked run folders that earlier runs
 * left behind.
 */
#include "emulator/dosbox_runner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "emulator/dos_name_swap.h"
#include "emulator/foreign_paths.h"
#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/single_instance.h"

namespace qvr {

namespace {

// The longest command tail DOS hands a program (its length byte counts the end of line apart).
constexpr size_t kMaxCommandTail = 126;

constexpr char kConfigurationName[] = "dosbox.conf";

// Rejects control bytes, DEL and the characters " < > | %; it checks both the typed switch words
// and the run folder path put into the MOUNT lines.
bool typeable(const std::string& word) {
    return std::none_of(word.begin(), word.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f ||
               std::string_view("\"<>|%").find(c) != std::string_view::npos;
    });
}

constexpr char kRunFolderPrefix[] = "qvr-dosbox-";

// Where run folders are made; their paths are typed into the script, so they must need no
// escaping.
std::string runFolderBase() {
    std::string base = platform::temporaryFolder();
    // When the system's temporary folder holds such a character, /tmp is used instead.
    return typeable(base) ? base : "/tmp";
}

// A folder of the run's own.
std::optional<std::string> makeRunFolder() {
    return platform::makeUniqueFolder(runFolderBase(), kRunFolderPrefix);
}

// Removes what a run puts in its folder (links, the configuration, the folder e), then the
// folder if nothing else is left: anything the emulator wrote there stays.
void clearRunFolder(const std::string& path) {
    // The subfolder e is cleared before the run folder itself, since it lives inside it.
    const std::string drives = platform::joinPath(path, "e");
    for (const std::string& folder : {drives, path}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            // In e only links count as the run's own; in the run folder, links and the
            // configuration file.
            const bool made = entry.is_symlink() ||
                              (folder == path && entry.path().filename() == kConfigurationName);
            if (made) platform::deleteFile(entry.path().string());
        }
        platform::removeFolder(folder);
    }
}

// The folder of one run, held locked while it lives so that a clean-up by another QVR never
// takes it for a leftover; cleared again when the run ends.
class RunFolder {
public:
    // path_ is declared before lock_, so it is set before the lock is taken on it; the destructor
    // clears the folder before lock_ is released.
    explicit RunFolder(std::string path)
        : path_(std::move(path)), lock_(path_, platform::ExclusiveLock::Target::folder) {}
    ~RunFolder() { clearRunFolder(path_); }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    bool link(const std::string& target, const std::string& name) {
        std::error_code error;
        const std::string at = platform::joinPath(path_, name);
        // The error_code form reports failure without throwing.
        std::filesystem::create_symlink(target, at, error);
        return !error;
    }
    bool write(const std::string& name, const std::string& text) {
        const std::string at = platform::joinPath(path_, name);
        return platform::writeFileAtomically(at, text.data(), text.size(),
                                             platform::Durability::cached)
            .ok();
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    platform::ExclusiveLock lock_;
};

class DosBoxRunner : public EmulatorRunner {
public:
    DosBoxRunner(RunnerProgram dosbox, std::string journalPath)
        : dosbox_(std::move(dosbox)), journalPath_(std::move(journalPath)) {}

    // Every game gets the same fixed DOS save directory, whatever its arguments.
    std::string saveDirectory(const std::string&, const std::string&) const override {
        return kDosSaveDirectory;
    }

    RunNames prepareNames(const std::string& saveFolder, const std::string& fileName) override {
        // Folders count here too, so an alias never takes a stem a folder already uses.
        std::vector<std::string> names;
        for (const platform::DirEntry& entry : platform::findFiles(saveFolder, "*"))
            names.push_back(entry.name);
        const std::string runFileName = dosRunFileName(fileName, names);
        // A name DOS can show as it is needs no swap, no journal and no restore step.
        if (runFileName == fileName) return {fileName, saveFolder, {}};
        const DosNameSwap swap = swapToAlias(journalPath_, saveFolder, fileName, runFileName);
        // The lambda keeps its own copies of the journal path and swap, so it can run after this
        // call returns.
        return {runFileName, saveFolder,
                [journal = journalPath_, swap] { restoreOwnNames(journal, swap); }};
    }

    EmulatorRun run(const EmulatorCommandLine& command, const RunNames& names,
                    const std::function<void()>& keepAlive) override {
        // For example /games/zsnes.exe gives ZSNES.EXE, which is a short name.
        const std::string program =
            platform::upperCase(platform::baseName(command.process.executable));
        if (!isShortName(program))
            return notStarted("The emulator's DOS program \"" + program +
                              "\" has a name DOS cannot show (at most 8 characters, a dot and 3 "
                              "more): rename it, for example to ZSNES.EXE.");
        if (command.process.arguments.empty()) return notStarted({});
        // composeCommandLine puts the ROM path last.
        const std::string rom = command.process.arguments.back();
        // Without prepared names the ROM's own name, made fit for DOS, names the run.
        const std::string runFileName =
            names.fileName.empty() ? dosRunFileName(platform::baseName(rom), {}) : names.fileName;
        const auto folder = makeRunFolder();
        if (!folder) return notStarted({});
        // From here on every return clears the run folder, since links is destroyed on the way
        // out.
        RunFolder links(*folder);
        DosBoxScript script{
            *folder,
            program,
            {command.process.arguments.begin(), command.process.arguments.end() - 1},
            platform::upperCase(runFileName)};
        const auto configuration = dosBoxConfiguration(script);
        if (!configuration)
            return notStarted(
                "The emulator's switches cannot be passed to its DOS program: "
                "quotes, < > | % and control characters are not allowed there, "
                "and DOS passes at most 126 characters.");
        const std::string& saveFolder =
            names.saveFolder.empty() ? command.process.workingFolder : names.saveFolder;
        // Stops at the first step that fails; files already made are removed with links.
        if (!links.link(command.process.workingFolder, "c") || !links.link(saveFolder, "d") ||
            !platform::createFolder(platform::joinPath(*folder, "e")) ||
            !links.link(rom, "e/" + script.romName) ||
            !links.write(kConfigurationName, *configuration))
            return notStarted({});

        platform::ProcessCommand dosbox;
        dosbox.executable = dosbox_.program;
        dosbox.arguments = dosbox_.arguments;
        dosbox.arguments.push_back("-conf");
        dosbox.arguments.push_back(platform::joinPath(*folder, kConfigurationName));
        dosbox.workingFolder = command.process.workingFolder;
        dosbox.outputToErrors = true;
        // DOSBox is the emulator's process: it ends when the emulator does.
        const auto exitCode = platform::runAndWait(dosbox, true, keepAlive, kKeepAliveInterval);
        // errno is read at once, before anything else can change it.
        if (!exitCode) return notStarted(notStartedMessage(dosbox.executable, errno));
        return {RunOutcome::ended, *exitCode, {}};
    }

private:
    static EmulatorRun notStarted(std::string problem) {
        return {RunOutcome::notStarted, 0, std::move(problem)};
    }

    RunnerProgram dosbox_;
    std::string journalPath_;
};

}  // namespace

std::optional<std::string> dosBoxConfiguration(const DosBoxScript& script) {
    std::string tail;
    for (const std::string& word : script.words) {
        if (!typeable(word)) return std::nullopt;
        // Empty words and words with a space are quoted: {"-7", "a b"} with ROM GAME.SMC gives the
        // tail -7 "a b" E:\GAME.SMC, 21 bytes with its leading blank.
        const bool blank = word.empty() || word.find(' ') != std::string::npos;
        tail += blank ? " \"" + word + "\"" : " " + word;
    }
    tail += " E:\\" + script.romName;
    // The limit counts the tail's leading blank.
    if (tail.size() > kMaxCommandTail || !typeable(script.runFolder)) return std::nullopt;
    std::string text =
        "[sdl]\nfullscreen=true\n"
        "[cpu]\ncycles=max\n"
        "[autoexec]\n"
        "@ECHO OFF\n";
    // Subtracting 'A' and adding 'a' lower-cases the drive letter, so C is mounted from <run
    // folder>/c, matching the link names.
    for (const char* drive : {"C", "D", "E"})
        text += std::string("MOUNT ") + drive + " \"" + script.runFolder + "/" +
                char(*drive - 'A' + 'a') + "\"\n";
    // EXIT makes DOSBox close once the program ends.
    return text + "C:\n" + script.program + tail + "\nEXIT\n";
}

int removeStaleDosBoxRunFolders() {
    int removed = 0;
    const std::string base = runFolderBase();
    for (const platform::DirEntry& entry :
         platform::findFiles(base, std::string(kRunFolderPrefix) + "*")) {
        const std::string path = platform::joinPath(base, entry.name);
        // Only a private folder of our own: one of another user, or a link, is none of ours.
        if (!platform::isOwnPrivateFolder(path)) continue;
        const auto modified = platform::fileModified(path);
        // A folder whose modification time cannot be read is left alone.
        if (!modified) continue;
        const auto age =
            std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(*modified);
        // A folder younger than kStaleTemporaryAge is kept even when unlocked.
        if (age < platform::kStaleTemporaryAge) continue;
        // A live run holds its folder locked.
        if (const platform::ExclusiveLock probe(path, platform::ExclusiveLock::Target::folder);
            probe.held()) {
            clearRunFolder(path);
            // Counted only when the folder is gone; anything the emulator wrote keeps it there.
            removed += platform::folderExists(path) ? 0 : 1;
        }
    }
    return removed;
}

std::unique_ptr<EmulatorRunner> makeDosBoxRunner(RunnerProgram dosbox, std::string journalPath) {
    return std::make_unique<DosBoxRunner>(std::move(dosbox), std::move(journalPath));
}

}  // namespace qvr
