#pragma once
// Words of a command line, split and joined as a Windows program's C runtime splits the command
// line it is given (and as the emulator's does): blanks and tabs separate words; double quotes
// group words and are removed; a backslash is itself except before a double quote, where 2n
// backslashes give n and the quote groups, and 2n + 1 give n and a literal quote. No shell is
// involved.
#include <string>
#include <vector>

namespace qvr::platform {

std::vector<std::string> splitCommandLine(const std::string& text);

// A word written so that splitCommandLine gives it back: as it is when it needs nothing,
// otherwise quoted and escaped.
std::string commandLineWord(const std::string& word);

}  // namespace qvr::platform
