/*
 * splitCommandLine breaks a line into words at unquoted blanks. Double quotes group words, and
 * backslashes count as escapes only when a quote follows them. commandLineWord writes one word so
 * that splitCommandLine reads it back unchanged.
 */
#include "platform/command_line_words.h"

namespace qvr::platform {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Example: a\\"b c" gives one word, a\b c. The two backslashes become one, and the even count lets
// the quote open a quoted span, which the last quote closes.
std::vector<std::string> splitCommandLine(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    for (;;) {
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at == text.size()) return words;
        std::string word;
        bool quoted = false;
        while (at < text.size() && (quoted || !isBlank(text[at]))) {
            size_t backslashes = 0;
            while (at < text.size() && text[at] == '\\') ++backslashes, ++at;
            const bool quote = at < text.size() && text[at] == '"';
            if (!quote) {
                word.append(backslashes, '\\');
                // When backslashes came before this byte, the byte itself is left for the next
                // pass, so a blank there still ends the word.
                if (backslashes == 0) word += text[at++];
                continue;
            }
            word.append(backslashes / 2, '\\');
            if (backslashes % 2)
                word += '"';
            else
                quoted = !quoted;
            ++at;
        }
        words.push_back(std::move(word));
    }
}

std::string commandLineWord(const std::string& word) {
    const bool quoted = word.empty() || word.find_first_of(" \t") != std::string::npos;
    std::string written = quoted ? "\"" : "";
    size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote itself escaped.
        written.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        written += c;
    }
    // Before the closing quote, trailing backslashes are doubled too.
    written.append(quoted ? 2 * backslashes : backslashes, '\\');
    if (quoted) written += '"';
    return written;
}

}  // namespace qvr::platform
