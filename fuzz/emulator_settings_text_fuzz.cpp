// The emulator's text settings: any text is read and rewritten without fault, and a rewrite
// is stable (rewriting its own result with the same options changes nothing). The first 79
// bytes of an input are the options written, the rest the file's text.
#include <cstring>

#include "emulator/emulator_settings_text.h"
#include "support/fuzz_target.h"

namespace qvr::fuzz {
namespace {

constexpr char kSaveDirectory[] = "C:\\ZSNES\\SAVE";

Bytes withOptions(const GameOptions& options, const std::string& text) {
    Bytes input(optionBytes(options), optionBytes(options) + sizeof(GameOptions));
    input.insert(input.end(), text.begin(), text.end());
    return input;
}

}  // namespace

std::vector<Bytes> fuzzSeeds() {
    const std::string handEdited =
        "frameskip=9\r\n; ZSNES configuration file\r\nframeskip = 0\r\nAutoFrameskip=1\r\n"
        "; Volume = 12 only in a comment\r\nExecute=100  ; percent\r\nVideoMode=2\r\n"
        "SoundRate=3\r\nSound=1\r\nStereo=0\r\nReverseStereo=0\r\nGUIDisable=0\r\nNewGfx=1\r\n"
        "Scanlines=0\r\nInterpolation=0\r\nVSync=0\r\nEnterSkip=1\r\nForce8Bit=0\r\n"
        "EchoDisable=0\r\nVolume=300\r\nDontSave=0\r\nPl34To12Share=0\r\nPlayer1Device=1\r\n"
        "Player2Device=0\r\nSaveDirectory=c:\\zsnes\\saves\r\nKeepMe = Some Text\r\n";
    GameOptions changed;
    std::memset(optionBytes(changed), 3, sizeof changed);
    return {withOptions(GameOptions{}, handEdited), withOptions(changed, handEdited),
            withOptions(changed, "\nVOLUME\n\n=\nSOUND=1"), withOptions(GameOptions{}, "")};
}

}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qvr;
    if (size < sizeof(GameOptions)) return 0;
    GameOptions options;
    std::memcpy(optionBytes(options), data, sizeof options);
    const std::string text(reinterpret_cast<const char*>(data) + sizeof options,
                           size - sizeof options);
    GameOptions read;
    readSettingsText(text, read);
    const std::string once = rewriteSettingsText(text, options, fuzz::kSaveDirectory);
    fuzz::check(rewriteSettingsText(once, options, fuzz::kSaveDirectory) == once,
                "rewriting a rewritten text changes it again");
    return 0;
}
