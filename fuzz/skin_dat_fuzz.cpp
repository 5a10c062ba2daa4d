// Feeds bytes to the SKIN.DAT reader as a skin's description, with every key of the format.
// Besides the sanitizers' findings it stops on a value that breaks the format's rules: a
// well-formed value is never empty and never holds a quote or a line end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "skin/skin_dat.h"
#include "skin/skin_tooltips.h"
#include "support/fuzz_target.h"

namespace {

void checkValue(const std::string& value) {
    if (value.empty() || value.find_first_of("\"\r\n") != std::string::npos) __builtin_trap();
}

}  // namespace

std::vector<qvr::fuzz::Bytes> qvr::fuzz::fuzzSeeds() {
    const std::string_view text =
        "SKINNAME = \"Night\"\r\nauthor=\"Someone\"\r\nLOADGAME=\"Play it\"\nSCAN=\"\"\n";
    return {Bytes(text.begin(), text.end())};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"SKINNAME", "AUTHOR"}) {
        const qvr::SkinDatEntry entry = qvr::firstSkinDatEntry(text, key);
        if (entry.form == qvr::SkinDatForm::wellFormed) checkValue(entry.value);
    }
    const qvr::SkinToolTips texts = qvr::skinToolTips(text);
    for (size_t i = 0; i < qvr::kSkinToolTipCount; ++i)
        if (texts[i] != qvr::kSkinToolTipKeys[i].defaultText) checkValue(texts[i]);
    return 0;
}
