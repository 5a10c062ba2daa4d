/*
 * Reads numeric options from the emulator's settings text and writes them back in place. One table
 * ties each handled key to its GameOptions field, or to the save folder. readSettingsText and
 * rewriteSettingsText both walk that table in order and find each value with findValueStart.
 * Reading keeps the low byte of the number. Rewriting puts a blank and the new value in place of
 * the rest of the line and keeps the line end.
 */
#include "emulator/emulator_settings_text.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/ascii_case.h"

namespace qvr {

namespace {

// Where a key's written value comes from: its own field, the rule linking the two frameskip
// values, or the save folder string.
enum class ValueSource { field, autoFrameskip, saveDirectory };

struct SettingsKey {
    std::string_view key;
    // Null only for SAVEDIRECTORY, which readSettingsText skips and valueToWrite serves without
    // touching a field.
    uint8_t GameOptions::*field;
    ValueSource source;
};

// Processed in this order: the prefix rule makes the order matter.
constexpr std::array<SettingsKey, 22> SettingsKeyTable{{
    {"FRAMESKIP", &GameOptions::frameskip, ValueSource::field},
    {"AUTOFRAMESKIP", &GameOptions::autoFrameskip, ValueSource::autoFrameskip},
    {"EXECUTE", &GameOptions::executePercent, ValueSource::field},
    {"VIDEOMODE", &GameOptions::videoMode, ValueSource::field},
    {"SOUND", &GameOptions::sound, ValueSource::field},
    {"SOUNDRATE", &GameOptions::sampleRate, ValueSource::field},
    {"STEREO", &GameOptions::stereo, ValueSource::field},
    {"REVERSESTEREO", &GameOptions::reverseStereo, ValueSource::field},
    {"GUIDISABLE", &GameOptions::disableGui, ValueSource::field},
    {"NEWGFX", &GameOptions::newGraphicsEngine, ValueSource::field},
    {"SCANLINES", &GameOptions::scanlines, ValueSource::field},
    {"INTERPOLATION", &GameOptions::interpolation, ValueSource::field},
    {"VSYNC", &GameOptions::vsync, ValueSource::field},
    {"ENTERSKIP", &GameOptions::skipEnter, ValueSource::field},
    {"FORCE8BIT", &GameOptions::force8BitSound, ValueSource::field},
    {"ECHODISABLE", &GameOptions::disableEcho, ValueSource::field},
    {"VOLUME", &GameOptions::volume, ValueSource::field},
    {"DONTSAVE", &GameOptions::dontSave, ValueSource::field},
    {"PL34TO12SHARE", &GameOptions::pl34AsPl12, ValueSource::field},
    {"PLAYER1DEVICE", &GameOptions::player1Device, ValueSource::field},
    {"PLAYER2DEVICE", &GameOptions::player2Device, ValueSource::field},
    {"SAVEDIRECTORY", nullptr, ValueSource::saveDirectory},
}};

// Where the key's value starts, or nullopt when the key has no line or no "=" follows it.
std::optional<size_t> findValueStart(std::string_view text, std::string_view key) {
    std::string lineStart(1, '\n');
    lineStart += key;
    size_t keyAt = text.find(lineStart);
    if (keyAt == std::string_view::npos) return std::nullopt;
    // Searching from keyAt + 1 steps past the line feed. For the text "\nVOLUME=75" the key is
    // found at 0, the "=" at 7, and the value starts at 8.
    size_t equals = text.find('=', keyAt + 1);
    if (equals == std::string_view::npos) return std::nullopt;
    return equals + 1;
}

// The same six characters std::isspace takes in the C locale, with no dependence on the current
// locale.
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading white space (line ends too), an optional sign, then digits; no digits gives 0.
// Only the low 8 bits are wanted, so the number is taken modulo 256 and never overflows.
uint8_t parseLowByte(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && isWhiteSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    unsigned value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = (value * 10 + unsigned(text[at] - '0')) & 0xFFu;
    return uint8_t(negative ? 0u - value : value);
}

// The end of the value's line, before its line end: a CR LF, a bare LF, or the end of the text.
size_t findLineEnd(std::string_view text, size_t valueStart) {
    size_t lineFeed = text.find('\n', valueStart);
    if (lineFeed == std::string_view::npos) return text.size();
    // For " 5\r\n" after the "=", the end falls on the CR, so the rewrite keeps the CR LF. The
    // lineFeed > valueStart test keeps a CR that lies before the value start out of the value.
    if (lineFeed > valueStart && text[lineFeed - 1] == '\r') return lineFeed - 1;
    return lineFeed;
}

std::string valueToWrite(const SettingsKey& entry, const GameOptions& options,
                         const std::string& saveDirectory) {
    switch (entry.source) {
        case ValueSource::saveDirectory:
            return saveDirectory;
        case ValueSource::autoFrameskip:
            // A fixed frameskip rules out the automatic one.
            return std::to_string(options.frameskip != 0 ? 0 : options.autoFrameskip);
        case ValueSource::field:
            break;
    }
    // The uint8_t field goes to std::to_string as a number, so 75 is written as "75" and not as a
    // character.
    return std::to_string(options.*entry.field);
}

}  // namespace

void readSettingsText(std::string_view text, GameOptions& options) {
    // Because the text is upper-cased once, each key can match as the table spells it; every key
    // is then looked up in this same unchanged copy.
    const std::string upper = platform::upperCase(text);
    for (const SettingsKey& entry : SettingsKeyTable) {
        if (entry.source == ValueSource::saveDirectory) continue;
        std::optional<size_t> valueStart = findValueStart(upper, entry.key);
        if (valueStart)
            options.*entry.field = parseLowByte(std::string_view(upper).substr(*valueStart));
    }
}

std::string rewriteSettingsText(std::string text, const GameOptions& options,
                                const std::string& saveDirectory) {
    text = platform::upperCase(text);
    for (const SettingsKey& entry : SettingsKeyTable) {
        std::optional<size_t> valueStart = findValueStart(text, entry.key);
        if (!valueStart) continue;
        size_t valueEnd = findLineEnd(text, *valueStart);
        std::string value(1, ' ');
        value += valueToWrite(entry, options, saveDirectory);
        // Example: with volume 50, "\nvolume=75\r\n" becomes "\nVOLUME= 50\r\n". The length can
        // change, so each later key is found in the text as already changed.
        text.replace(*valueStart, valueEnd - *valueStart, value);
    }
    return text;
}

}  // namespace qvr
