#include "app/settings_file.h"

#include <chrono>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

// The eight texts in file order.
std::string* textFields(FrontendSettings& s, size_t i) {
    std::string* fields[] = {&s.romPath,       &s.extraSwitches,  &s.snapshotPath, &s.emulatorExe,
                             &s.saveDirectory, &s.skinsDirectory, &s.skinFile,     &s.skinName};
    return fields[i];
}
constexpr size_t kTextCount = 8;

// A text as stored: a 32-bit length and the bytes. An over-long text keeps its first
// `limit` characters; one that runs past the end of the file is lost with everything after it.
std::string readText(ByteReader& in, size_t limit) {
    uint32_t length = in.u32();
    if (length > in.remaining()) {
        in.skip(length);  // marks the reader as ended
        return {};
    }
    std::string text = in.text(length);
    if (text.size() > limit) text.resize(limit);
    return text;
}

// qvr.cfg is found without regard to case, as every other file is.
std::string existingPath(const std::string& path) {
    return platform::resolvePath(path).value_or(path);
}

}  // namespace

bool loadSettings(const std::string& path, SettingsFileContents& out) {
    auto file = platform::readWholeFile(existingPath(path), 1 << 20);
    if (!file) return false;
    out = decodeSettings(*file);
    return true;
}

SettingsFileContents decodeSettings(const std::vector<uint8_t>& file) {
    SettingsFileContents out;
    ByteReader in(file.data(), file.size());
    FrontendSettings& s = out.settings;
    s.selectedIndex = in.i32();
    s.snapImageType = SnapImageType(in.u8());
    s.controlPanelShown = in.u8();
    s.flipState = in.u8();
    s.slideshowDelay = in.u8();
    s.nameDisplay = NameDisplay(in.u8());
    s.scanAppendPrompt = in.u8();
    s.showJapanese = in.u8();
    s.showNonJapanese = in.u8();
    for (size_t i = 0; i < kTextCount; ++i) *textFields(s, i) = readText(in, kMaxStoredTextLength);
    // Blocks cut short by the end of the file keep their zero fill beyond it.
    size_t colours = std::min(in.remaining(), out.colourScheme.bytes.size());
    in.bytes(out.colourScheme.bytes.data(), colours);
    size_t options = std::min(in.remaining(), sizeof(GameOptions));
    in.bytes(optionBytes(out.defaultOptions), options);
    return out;
}

void applyFirstRunDefaults(const std::string& programFolder, SettingsFileContents& out) {
    out = SettingsFileContents{};
    FrontendSettings& s = out.settings;
    s.romPath = platform::joinPath(programFolder, "GAMES");
    s.snapshotPath = platform::joinPath(programFolder, "SNAP");
    s.saveDirectory = platform::joinPath(programFolder, "SAVE");
    s.skinsDirectory = platform::joinPath(programFolder, "SKINS");
    s.skinFile = "DEFAULT.ZIP";
    s.skinName = "Default";
    s.snapImageType = SnapImageType::png;
    s.slideshowDelay = 4;
    s.controlPanelShown = 1;
    s.flipState = 1;
    s.nameDisplay = NameDisplay::zipName;
    s.showJapanese = 1;
    s.showNonJapanese = 1;
}

std::vector<uint8_t> encodeSettings(const SettingsFileContents& contents) {
    FrontendSettings s = contents.settings;
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.u32(uint32_t(std::max(s.selectedIndex, 0)));
    out.u8(uint8_t(s.snapImageType));
    out.u8(s.controlPanelShown);
    out.u8(s.flipState);
    out.u8(s.slideshowDelay);
    out.u8(uint8_t(s.nameDisplay));
    out.u8(s.scanAppendPrompt);
    out.u8(s.showJapanese);
    out.u8(s.showNonJapanese);
    for (size_t i = 0; i < kTextCount; ++i) {
        std::string text = *textFields(s, i);
        // The reader keeps at most this much, so the file never holds more.
        if (text.size() > kMaxStoredTextLength) text.resize(kMaxStoredTextLength);
        out.u32(uint32_t(text.size()));
        out.text(text);
    }
    out.bytes(contents.colourScheme.bytes.data(), contents.colourScheme.bytes.size());
    out.bytes(optionBytes(contents.defaultOptions), sizeof(GameOptions));
    return bytes;
}

platform::WriteResult writeSettings(const std::string& path, SettingsFileContents& contents,
                                    int selectedIndex) {
    contents.settings.selectedIndex = std::max(selectedIndex, 0);
    const std::vector<uint8_t> bytes = encodeSettings(contents);
    platform::WriteResult result;
    // The file that loading finds (its name in any case) is the one replaced.
    const std::string target = existingPath(path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        result = platform::writeFileAtomically(target, bytes.data(), bytes.size());
        if (result.ok()) break;
    }
    return result;
}

std::string settingsNotWrittenMessage(const platform::WriteResult& result) {
    return "Error - Could not write FE Cfg file!\n" + result.cause();
}

}  // namespace qvr
