#pragma once
// The emulator's text settings as QVR edits them. The text is upper-cased first (a-z only), so
// keys match without regard to case and a rewritten text comes out upper case. A key counts
// only right after a line feed (never on the first line, never after other text on its line),
// it matches as a prefix (SOUND finds a SOUNDRATE line that comes first), and its value starts
// after the first "=" that follows it, even when that "=" stands on a later line.
#include <string>
#include <string_view>

#include "model/game_options.h"

namespace qvr {

// Reads the handled keys of `text` into their fields of `options`: the value is a decimal
// number of which the low 8 bits are kept. Fields whose key is missing keep their value.
// SAVEDIRECTORY is not read: the configured save folder is QVR's own and is written into the
// file, never taken from it (the file's copy has been upper-cased).
void readSettingsText(std::string_view text, GameOptions& options);

// The upper-cased `text` with the value of every handled key replaced by " " and the value
// from `options` (SAVEDIRECTORY: `saveDirectory` as it stands). Everything from the value start
// to the end of its line is replaced; the line end itself (CR LF, a bare LF, or none on a last
// line) and every following line are kept. Later keys are searched in the text as changed.
std::string rewriteSettingsText(std::string text, const GameOptions& options,
                                const std::string& saveDirectory);

}  // namespace qvr
