#include "demo/demo_home.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/default_options.h"
#include "app/settings_file.h"
#include "demo/demo_library.h"
#include "library/library_scan.h"
#include "model/user_interaction.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"

namespace qvr::demo {

namespace {

namespace fs = std::filesystem;

// QVR tells the emulator's builds apart by the text at byte 78 of the executable; the script's
// second line is padded to put the Windows program's stub text there.
constexpr size_t kStubTextOffset = 78;
constexpr std::string_view kWindowsStubText = "This program cannot be run in DOS mode";

// Collects what QVR's own code would have shown in a message box; the first one is the failure.
class CollectedMessages : public MessageSink {
public:
    void showMessage(const std::string& text, const std::string& caption) override {
        if (first.empty()) first = caption + ": " + text;
    }
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    std::string first;
};

class QuietScan : public ScanObserver {
public:
    void setRange(int) override {}
    void setPosition(int) override {}
};

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string emulatorScript(const std::string& standinProgram) {
    std::string head = "#!/bin/sh\n#";
    head.append(kStubTextOffset - head.size(), ' ');
    return head + std::string(kWindowsStubText) +
           "\n# The demo's stand-in for the emulator's Windows build: a small window that saves\n"
           "# states and takes screenshots as the emulator does.\n"
           "QVR_STANDIN_BUILD=windows\nexport QVR_STANDIN_BUILD\nexec " +
           shellQuoted(standinProgram) + " \"$@\"\n";
}

platform::WriteResult writeText(const std::string& path, const std::string& text) {
    return platform::writeFileAtomically(path, text.data(), text.size());
}

DemoHomeResult failed(const std::string& what, const platform::WriteResult& result) {
    return {DemoHomeStatus::failed, what + ": " + result.cause(), 0};
}

DemoHomeResult failed(const std::string& what) { return {DemoHomeStatus::failed, what, 0}; }

// The marker says whose folder this is and what the generator made in it. Only a marker whose
// text is the generator's own counts (a file of that name with other content, or a link, is
// someone else's), and a reset removes only the files and folders it lists.
constexpr std::string_view kMarkerHeading = "QVR demo home, made by qvr_demo_home";
constexpr std::string_view kMarkerNote =
    "`bash scripts/run.sh --reset` makes it anew. That removes only the files listed below,\n"
    "which the generator made; files of your own (games, saves) stay where they are.\n";
constexpr uint64_t kMaxMarkerSize = 64 * 1024;

struct Manifest {
    std::string folder;  // where it was made
    bool finished = false;
    std::vector<std::string> files;    // relative to the folder
    std::vector<std::string> folders;  // relative, parents before their subfolders
};

std::string markerText(const Manifest& manifest) {
    std::string text = std::string(kMarkerHeading) + "\n" + std::string(kMarkerNote);
    text += "folder: " + manifest.folder + "\n";
    text += std::string("state: ") + (manifest.finished ? "finished" : "unfinished") + "\n";
    for (const std::string& made : manifest.folders) text += "made folder: " + made + "\n";
    for (const std::string& made : manifest.files) text += "made file: " + made + "\n";
    return text;
}

// A name the generator could have made: below the folder, without "." or ".." steps.
bool isPlainRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    for (const auto& step : fs::path(path))
        if (step.empty() || step == "." || step == "..") return false;
    return true;
}

std::optional<Manifest> parseMarker(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) return std::nullopt;  // the generator ends every line
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty() || lines.front() != kMarkerHeading) return std::nullopt;
    Manifest manifest;
    bool stateSeen = false;
    const auto value = [](const std::string& line, std::string_view label) {
        return line.starts_with(label) ? std::optional(line.substr(label.size())) : std::nullopt;
    };
    for (const std::string& line : lines) {
        if (auto folder = value(line, "folder: ")) {
            manifest.folder = *folder;
        } else if (auto state = value(line, "state: ")) {
            if (*state != "finished" && *state != "unfinished") return std::nullopt;
            manifest.finished = *state == "finished";
            stateSeen = true;
        } else if (auto made = value(line, "made folder: ")) {
            if (!isPlainRelativePath(*made)) return std::nullopt;
            manifest.folders.push_back(*made);
        } else if (auto file = value(line, "made file: ")) {
            if (!isPlainRelativePath(*file)) return std::nullopt;
            manifest.files.push_back(*file);
        }
    }
    if (!stateSeen || manifest.folder.empty()) return std::nullopt;
    return manifest;
}

// The marker as the generator wrote it: a file of its own (never a link), in the generator's
// words. Nullopt for anything else.
std::optional<Manifest> readMarker(const std::string& marker) {
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(marker, error))) return std::nullopt;
    const auto bytes = platform::readWholeFile(marker, kMaxMarkerSize);
    if (!bytes) return std::nullopt;
    return parseMarker(std::string(bytes->begin(), bytes->end()));
}

// True when every step from `folder` down to `relative`'s own folder is a real folder, not a
// link: what the manifest names is removed only where the generator put it.
bool reachedWithoutLinks(const std::string& folder, const std::string& relative) {
    fs::path at = folder;
    const fs::path steps = fs::path(relative).parent_path();
    for (const auto& step : steps) {
        at /= step;
        std::error_code error;
        if (!fs::is_directory(fs::symlink_status(at, error))) return false;
    }
    return true;
}

// Removes what the generator made: the listed files that are still plain files (a link or a
// folder in a file's place is the user's), then the listed folders that are empty.
void removeMadeFiles(const std::string& folder, const Manifest& manifest) {
    std::error_code error;
    for (const std::string& file : manifest.files) {
        const fs::path path = fs::path(folder) / file;
        if (reachedWithoutLinks(folder, file) &&
            fs::is_regular_file(fs::symlink_status(path, error)))
            fs::remove(path, error);
    }
    for (auto made = manifest.folders.rbegin(); made != manifest.folders.rend(); ++made) {
        const fs::path path = fs::path(folder) / *made;
        if (reachedWithoutLinks(folder, *made) &&
            fs::is_directory(fs::symlink_status(path, error)) && fs::is_empty(path, error))
            fs::remove(path, error);
    }
}

// What the generator makes in a demo home.
Manifest plannedManifest(const std::string& folder) {
    Manifest manifest;
    manifest.folder = folder;
    manifest.folders = {"GAMES", "SAVE", "SNAP", "SKINS", "ZSNES"};
    manifest.files = {"qvr.cfg", "qvr.dat", kDemoEmulatorPath, kDemoSettingsPath,
                      kDemoGuiSettingsPath};
    for (const std::string& file : demoLibraryFiles()) {
        const std::string below = "GAMES/" + file;
        manifest.files.push_back(below);
        const std::string parent = fs::path(below).parent_path().string();
        if (std::find(manifest.folders.begin(), manifest.folders.end(), parent) ==
            manifest.folders.end())
            manifest.folders.push_back(parent);
    }
    return manifest;
}

// The emulator script names the stand-in of the build that made it. One of ours that names
// another build's stand-in is brought up to date; a script the user changed stays as it is.
void refreshEmulatorScript(const std::string& folder, const std::string& standinProgram) {
    const std::string script = platform::joinPath(folder, kDemoEmulatorPath);
    const auto bytes = platform::readWholeFile(script);
    if (!bytes) return;
    const std::string current(bytes->begin(), bytes->end());
    const std::string wanted = emulatorScript(standinProgram);
    const std::string ours = emulatorScript("");
    const std::string_view fixedStart = std::string_view(ours).substr(0, ours.find("exec ") + 5);
    const std::string_view fixedEnd = " \"$@\"\n";
    if (current != wanted && current.starts_with(fixedStart) && current.ends_with(fixedEnd))
        writeText(script, wanted);
}

// The emulator's settings file as the emulator writes it: a comment line first (no key is ever
// looked for there), then every key QVR edits, with the options a new player would expect:
// sound on at 44100 Hz and three quarters of the volume, frames skipped as needed.
std::string emulatorSettingsText(const std::string& saveFolder) {
    const std::pair<const char*, const char*> keys[] = {
        {"FRAMESKIP", "0"},     {"AUTOFRAMESKIP", "1"}, {"EXECUTE", "100"},
        {"VIDEOMODE", "0"},     {"SOUND", "1"},         {"SOUNDRATE", "3"},
        {"STEREO", "1"},        {"REVERSESTEREO", "0"}, {"GUIDISABLE", "0"},
        {"NEWGFX", "1"},        {"SCANLINES", "0"},     {"INTERPOLATION", "0"},
        {"VSYNC", "0"},         {"ENTERSKIP", "0"},     {"FORCE8BIT", "0"},
        {"ECHODISABLE", "0"},   {"VOLUME", "75"},       {"DONTSAVE", "0"},
        {"PL34TO12SHARE", "0"}, {"PLAYER1DEVICE", "1"}, {"PLAYER2DEVICE", "0"},
    };
    std::string text = "; ZSNES CONFIGURATION FILE OF THE QVR DEMO\r\n";
    for (const auto& [key, value] : keys) text += std::string(key) + " = " + value + "\r\n";
    return text + "SAVEDIRECTORY = " + saveFolder + "\r\n";
}

DemoHomeResult writeEmulator(const std::string& folder, const std::string& standinProgram,
                             const std::string& saveFolder) {
    const std::string emulatorFolder = platform::joinPath(folder, "ZSNES");
    if (!platform::createFolder(emulatorFolder)) return failed("cannot create " + emulatorFolder);
    const std::string script = platform::joinPath(folder, kDemoEmulatorPath);
    if (auto result = writeText(script, emulatorScript(standinProgram)); !result.ok())
        return failed(script, result);
    std::error_code error;
    fs::permissions(script, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, error);
    if (error) return failed(script + ": " + error.message());
    const std::string settings = platform::joinPath(folder, kDemoSettingsPath);
    if (auto result = writeText(settings, emulatorSettingsText(saveFolder)); !result.ok())
        return failed(settings, result);
    // The emulator's own binary record, zero-filled: QVR edits its bytes in place.
    const std::string guiSettings = platform::joinPath(folder, kDemoGuiSettingsPath);
    const std::vector<uint8_t> record(kDemoGuiSettingsSize, 0);
    if (auto result = platform::writeFileAtomically(guiSettings, record.data(), record.size());
        !result.ok())
        return failed(guiSettings, result);
    return {DemoHomeStatus::created, "", 0};
}

DemoHomeResult create(const std::string& folder, const DemoHomeParts& parts) {
    AppState app;
    app.programFolder = folder;
    applyFirstRunDefaults(folder, app.config);
    app.config.colourScheme = parts.colours;
    FrontendSettings& settings = app.settings();
    for (const std::string& path :
         {settings.romPath, settings.saveDirectory, settings.snapshotPath, settings.skinsDirectory})
        if (!platform::createFolder(path)) return failed("cannot create " + path);
    if (auto result = writeDemoLibrary(settings.romPath); !result.ok())
        return failed("the demo's ROM images", result);
    if (DemoHomeResult emulator =
            writeEmulator(folder, parts.standinProgram, settings.saveDirectory);
        emulator.status == DemoHomeStatus::failed)
        return emulator;

    // As the first-run dialog does when the user confirms it with this emulator chosen.
    CollectedMessages messages;
    settings.emulatorExe = platform::joinPath(folder, kDemoEmulatorPath);
    resetDefaultOptionsForNewEmulator(app, messages);
    writeSaveDirectoryToEmulator(app, messages);
    // QVR's own option: the save states kept for each game.
    app.config.defaultOptions.saveSlots = kDemoSaveSlots;
    if (!messages.first.empty()) return failed(messages.first);
    if (auto written = writeSettings(app.settingsPath(), app.config, 0); !written.ok())
        return failed(app.settingsPath(), written);

    SharedSignals signals;
    QuietScan progress;
    const ScanResult scan = runLibraryScan(app, signals, progress, messages);
    if (scan.status != ScanStatus::completed) return failed("the scan stopped: " + scan.failure);
    if (!scan.databaseSaved) return failed(app.databasePath(), scan.databaseWrite);
    return {DemoHomeStatus::created, "", scan.games};
}

}  // namespace

DemoHomeResult prepareDemoHome(const std::string& folder, const DemoHomeParts& parts, bool reset) {
    const std::string marker = platform::joinPath(folder, kDemoMarkerName);
    std::error_code error;
    const bool hasMarker = fs::exists(fs::symlink_status(marker, error));
    const std::optional<Manifest> found = hasMarker ? readMarker(marker) : std::nullopt;
    if (hasMarker && !found) return {DemoHomeStatus::notDemoHome, "", 0};
    if (!hasMarker && fs::exists(folder, error) && !fs::is_empty(folder, error))
        return {DemoHomeStatus::notDemoHome, "", 0};
    if (found && !reset) {
        // Kept as it is, with everything the user changed or added: only --reset remakes it.
        if (found->folder != folder)
            return {DemoHomeStatus::needsReset,
                    "it was made in " + found->folder + " and names that folder", 0};
        if (!found->finished)
            return {DemoHomeStatus::needsReset, "an earlier run left it half made", 0};
        refreshEmulatorScript(folder, parts.standinProgram);
        return {DemoHomeStatus::alreadyThere, "", 0};
    }
    if (found) removeMadeFiles(folder, *found);
    fs::create_directories(folder, error);
    if (error) return failed("cannot create " + folder + ": " + error.message());
    Manifest manifest = plannedManifest(folder);
    if (auto result = writeText(marker, markerText(manifest)); !result.ok())
        return failed(marker, result);
    DemoHomeResult made = create(folder, parts);
    if (made.status != DemoHomeStatus::created) return made;
    manifest.finished = true;
    if (auto result = writeText(marker, markerText(manifest)); !result.ok())
        return failed(marker, result);
    return made;
}

}  // namespace qvr::demo
