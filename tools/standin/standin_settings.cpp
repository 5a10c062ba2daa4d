/*
 * Finds a key's line by scanning line starts and comparing case-blind, then reads or rewrites the
 * value between "=" and the line end. Both public functions share findSetting, so they agree on
 * which line is a key's.
 */
#include "standin/standin_settings.h"

#include <cctype>

namespace qvr::standin {

namespace {

struct ValueSpan {
    size_t valueStart = 0;  // first character after "=" (and the blanks, for reading)
    size_t lineEnd = 0;     // the CR or LF that ends the line, or the end of the text
};

bool startsWithKey(const std::string& text, size_t at, const std::string& key) {
    // at never exceeds the text's size here, so the subtraction cannot wrap.
    if (text.size() - at < key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[at + i])) !=
            std::toupper(static_cast<unsigned char>(key[i])))
            return false;
    }
    return true;
}

size_t skipBlanks(const std::string& text, size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}

size_t lineEndFrom(const std::string& text, size_t at) {
    size_t end = text.find_first_of("\r\n", at);
    return end == std::string::npos ? text.size() : end;
}

// The line "KEY = value" of `key`: the key, optional blanks, then "=".
std::optional<ValueSpan> findSetting(const std::string& text, const std::string& key) {
    // After the first line, find lands on the '\n', which is stepped over; when no '\n' is left,
    // npos ends the loop. The first matching line wins.
    for (size_t line = 0; line < text.size(); line = text.find('\n', line)) {
        if (text[line] == '\n') ++line;
        if (!startsWithKey(text, line, key)) continue;
        // A longer key with the same start fails here: key SAVE against "SAVEDIRECTORY=x" meets
        // "D", not "=".
        size_t equals = skipBlanks(text, line + key.size());
        if (equals < text.size() && text[equals] == '=')
            return ValueSpan{equals + 1, lineEndFrom(text, equals)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> settingValue(const std::string& text, const std::string& key) {
    std::optional<ValueSpan> span = findSetting(text, key);
    if (!span) return std::nullopt;
    size_t start = skipBlanks(text, span->valueStart);
    // Blanks before the line end stay in the value; "saveDirectory\t= saves\r\n" gives "saves".
    return text.substr(start, span->lineEnd - start);
}

std::string withSetting(const std::string& text, const std::string& key, const std::string& value) {
    if (std::optional<ValueSpan> span = findSetting(text, key))
        return text.substr(0, span->valueStart) + " " + value + text.substr(span->lineEnd);
    std::string lineEnd = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // A last line without its end gets one first: "A=1" with B and 2 gives "A=1\nB = 2\n".
    std::string separator = text.empty() || text.back() == '\n' ? "" : lineEnd;
    return text + separator + key + " = " + value + lineEnd;
}

}  // namespace qvr::standin
