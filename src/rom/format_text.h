#pragma once
// printf-style formatting into a std::string, for the fixed texts of the panel and report.
#include <string>

namespace qvr {

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qvr
