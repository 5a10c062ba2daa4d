#pragma once
// The stand-in's view of its text settings file: a line starts with its key, blanks may follow,
// then "=" and the value up to the line end. Keys are matched without regard to case.
#include <optional>
#include <string>

namespace qvr::standin {

// The value of `key`, without the blanks after "=" and without the line end; nullopt when the
// text has no line for the key.
std::optional<std::string> settingValue(const std::string& text, const std::string& key);

// The text with the value of `key` replaced by `value` (the key and "=" stay, one blank after
// it), or a line "KEY = value" added at the end when the key has none. Line ends stay as found.
std::string withSetting(const std::string& text, const std::string& key, const std::string& value);

}  // namespace qvr::standin
