#include "demo/demo_home.h"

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

// Complete, and made for this place: the settings name full paths and the emulator script
// names the stand-in, so a demo home moved with its checkout, or left by another build, is
// made anew.
bool isComplete(const std::string& folder, const std::string& standinProgram) {
    for (const char* name : {kDemoMarkerName, "qvr.dat"})
        if (!platform::fileExists(platform::joinPath(folder, name))) return false;
    SettingsFileContents contents;
    const std::string script = platform::joinPath(folder, kDemoEmulatorPath);
    if (!loadSettings(platform::joinPath(folder, "qvr.cfg"), contents) ||
        contents.settings.emulatorExe != script)
        return false;
    const std::optional<std::vector<uint8_t>> bytes = platform::readWholeFile(script);
    return bytes && std::string(bytes->begin(), bytes->end()) == emulatorScript(standinProgram);
}

// Empties a folder the marker shows to be the demo's. Links inside are removed, not followed.
bool emptyDemoFolder(const std::string& folder) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        fs::remove_all(entry.path(), error);
        if (error) return false;
    }
    return !error;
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
    const std::string settings = platform::joinPath(emulatorFolder, "zsnesw.cfg");
    const std::string text = "FRAMESKIP = 0\r\nSOUND = 1\r\nSAVEDIRECTORY = " + saveFolder + "\r\n";
    if (auto result = writeText(settings, text); !result.ok()) return failed(settings, result);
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
    const bool hasMarker = platform::fileExists(marker);
    if (!hasMarker && fs::exists(folder, error) && !fs::is_empty(folder, error))
        return {DemoHomeStatus::notDemoHome, "", 0};
    if (hasMarker && !reset && isComplete(folder, parts.standinProgram))
        return {DemoHomeStatus::alreadyThere, "", 0};
    // A demo home that a killed run left half made is made anew as well.
    if (hasMarker && !emptyDemoFolder(folder)) return failed("cannot empty " + folder);
    fs::create_directories(folder, error);
    if (error) return failed("cannot create " + folder + ": " + error.message());
    const std::string note =
        "This folder is QVR's demo home, made by qvr_demo_home. It is emptied and made anew by\n"
        "`bash scripts/run.sh --reset`; keep nothing of your own here.\n";
    if (auto result = writeText(marker, note); !result.ok()) return failed(marker, result);
    return create(folder, parts);
}

}  // namespace qvr::demo
