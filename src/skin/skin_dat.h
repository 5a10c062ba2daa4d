#pragma once
// SKIN.DAT, a skin's description text: lines ending in CR LF, each entry a key at the start of a
// line followed by anything and then a value in double quotes on the same line, for example
//   SCAN = "Find games"
// A key matches without regard to case, and a line whose first word is longer but starts with
// the key counts for it too (SCANNER counts for SCAN). The value keeps its case.
#include <optional>
#include <string>
#include <string_view>

namespace qvr {

inline constexpr char kSkinDatName[] = "SKIN.DAT";

enum class SkinDatForm {
    absent,      // no line starts with the key
    malformed,   // a quote missing before the line or the text ends, or an empty value
    wellFormed,  // a value between two quotes
};

struct SkinDatEntry {
    SkinDatForm form = SkinDatForm::absent;
    std::string value;  // only for a well-formed entry
};

// The first line that starts with `key`, whatever its form: the skin dialog lets that line decide.
SkinDatEntry firstSkinDatEntry(std::string_view text, std::string_view key);

// The value of the first well-formed entry of `key`; malformed ones are passed over. Nullopt
// when there is none.
std::optional<std::string> skinDatValue(std::string_view text, std::string_view key);

}  // namespace qvr
