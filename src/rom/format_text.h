#pragma once
// Texts as the panel, the report and qvrtool show them.
#include <string>
#include <string_view>

namespace qvr {

// printf-style formatting into a std::string, for the fixed texts of the panel and report.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A name or title as it may be shown: each control character (C0, DEL, and C1 in its UTF-8
// form) becomes '?', so that a file name can neither start a forged line of the report nor
// steer a terminal. Only what is shown changes; the stored name stays as it is.
std::string visibleText(std::string_view text);

}  // namespace qvr
