// qvr.cfg: any file loads (a short one leaves later fields zero), keeps within the stored
// texts' limit, and what is loaded is written back to bytes that load to the same contents.
#include "app/settings_file.h"
#include "support/fuzz_target.h"

namespace qvr::fuzz {

std::vector<Bytes> fuzzSeeds() {
    SettingsFileContents contents;
    applyFirstRunDefaults("/home/user/qvr", contents);
    const Bytes defaults = encodeSettings(contents);
    contents.settings.extraSwitches = "-v 4 -s";
    contents.settings.skinName = std::string(50, 'S');
    contents.settings.romPath = std::string(260, 'r');
    contents.colourScheme.bytes.fill(0x5A);
    contents.defaultOptions.volume = 80;
    const Bytes changed = encodeSettings(contents);
    return {defaults, changed, Bytes(changed.begin(), changed.begin() + 40), Bytes(177, 0)};
}

}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qvr;
    const SettingsFileContents loaded = decodeSettings(std::vector<uint8_t>(data, data + size));
    const FrontendSettings& s = loaded.settings;
    for (const std::string* text : {&s.romPath, &s.extraSwitches, &s.snapshotPath, &s.emulatorExe,
                                    &s.saveDirectory, &s.skinsDirectory, &s.skinFile, &s.skinName})
        fuzz::check(text->size() <= kMaxStoredTextLength, "a text longer than any stored one");
    const std::vector<uint8_t> written = encodeSettings(loaded);
    fuzz::check(encodeSettings(decodeSettings(written)) == written,
                "settings do not survive a write and a load");
    return 0;
}
