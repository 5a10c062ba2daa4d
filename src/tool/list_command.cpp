// qvrtool list: the listed games with their facts and play history, in columns for people or
// as JSON for scripts.
#include <algorithm>
#include <charconv>
#include <ctime>
#include <iomanip>
#include <optional>
#include <ostream>
#include <vector>

#include "library/game_finder.h"
#include "library/marked_games.h"
#include "report/game_facts.h"
#include "rom/format_text.h"
#include "tool/commands.h"
#include "tool/home_options.h"

namespace qvr::tool {

// Runs the list command: parseArguments turns the arguments into ListOptions, and listCommand
// opens the home, loads the marks, builds the filtered game list and narrows it first by
// favourites and then by recency. Each item left becomes a GameLine through lineOf, and the lines
// go to writeJson or writeColumns. This usage text is printed after an unknown-argument error, in
// list's own help, and in qvrtool's general help, which lists every command's usage.
const char* const kListUsage =
    "list [--json] [--favourites] [--recent N] [--home DIR]\n"
    "        Lists the games of qvr.dat that qvr.cfg's filters show, in the list's order,\n"
    "        with their facts and play history: in columns, or with --json as one JSON\n"
    "        array of objects with the keys name, file, subfolder, internal_name, region,\n"
    "        rom_size, image_size, crc32, checksum (\"ok\" or \"bad\"), compressed,\n"
    "        favourite, runs, last_played (\"YYYY-MM-DDTHH:MM:SSZ\" or null) and\n"
    "        seconds_played. --favourites lists the favourites only; --recent N the N games\n"
    "        played last, the most recent first. Exit codes: 0 listed (maybe no game);\n"
    "        2 wrong command line; 3 no qvr.dat; 4 qvr.dat failed its CRC check or is\n"
    "        damaged.\n";

namespace {

// Positions of the region and ROM size facts in the array that gameFactValues returns; lineOf
// indexes that array with them, so they must match that function's order.
constexpr size_t kRegionFact = 10;
constexpr size_t kRomSizeFact = 8;

struct ListOptions {
    bool help = false;
    bool json = false;
    bool favourites = false;
    // gameCount refuses negative numbers, so -1 can only be this default; 0 is kept and passed on
    // to recentlyPlayed.
    int recent = -1;  // all, in the list's order
    HomeOptions home;
};

// Reads the whole argument as a non-negative decimal int: "12" gives 12, while "12 " (the end
// stops before the space), "", "+3", "-3" and a value too large for int all give nullopt.
std::optional<int> gameCount(const std::string& text) {
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 0) return std::nullopt;
    return count;
}

// Reads the options left to right, and a later --recent or --home replaces an earlier one. --help
// returns at once, so arguments after it are never checked, but an error before it still ends
// parsing. Each error writes one message to err and returns nullopt.
std::optional<ListOptions> parseArguments(const Arguments& arguments, std::ostream& err) {
    ListOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        if (argument == "--json") {
            options.json = true;
        } else if (argument == "--favourites") {
            options.favourites = true;
        } else if (argument == "--recent") {
            // The value is consumed even when it is not a number, so "--recent abc" fails here
            // instead of "abc" being reported as an unknown argument.
            const auto count = i + 1 < arguments.size() ? gameCount(arguments[++i]) : std::nullopt;
            if (!count) {
                err << "qvrtool list: --recent needs a number of games (0 or more)\n";
                return std::nullopt;
            }
            options.recent = *count;
        } else if (argument == "--home") {
            // Only --home is read here and takeHomeOption is not used, so --rom-path or
            // --save-path ends up as an unknown argument for list.
            if (i + 1 == arguments.size()) {
                err << "qvrtool list: --home needs a folder\n";
                return std::nullopt;
            }
            options.home.home = arguments[++i];
        } else {
            err << "qvrtool list: unknown argument \"" << visibleText(argument)
                << "\"\nUsage: qvrtool " << kListUsage;
            return std::nullopt;
        }
    }
    return options;
}

// What one line or object says about a game.
struct GameLine {
    // region and romSize arrive as text from gameFactValues, and crc is eight upper-case hex
    // digits; checksum holds "ok" or "bad", which writeColumns shows as OK or BAD.
    std::string name, file, subfolder, internal, region, romSize, crc, checksum;
    uint32_t imageSize = 0;
    bool compressed = false;
    bool favourite = false;
    PlayHistory history;
};

// Gathers one game's fields; item.game is dereferenced, so it must not be null. The facts are
// computed once and two are picked by index, and the brace list below must follow GameLine's
// member order.
GameLine lineOf(const GameListItem& item, const GameMarks& marks) {
    const RomInfo& game = *item.game;
    const auto facts = gameFactValues(game);
    // The CRC is zero-padded to eight digits: 0x1A2B gives "00001A2B".
    return {item.text,
            game.fileName,
            game.subfolder,
            internalName(game),
            facts[kRegionFact],
            facts[kRomSizeFact],
            formatText("%08X", game.imageCrc),
            checksumMatches(game) ? "ok" : "bad",
            game.imageSize,
            game.isCompressed != 0,
            marks.isFavourite(game),
            marks.history(game)};
}

// A JSON string: the text's valid UTF-8 as it is, other bytes as U+FFFD, controls escaped.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A quote or backslash only gets a backslash in front of it; every other printable ASCII
        // byte is copied as it is.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            out += formatText("\\u%04x", c);
            ++i;
        } else if (c < 0x80) {
            out += char(c);
            ++i;
        } else {
            // The lead byte gives the sequence length: F0 and up gives four, E0..EF three and
            // C2..DF two. 80..C1 gives 0 and so is invalid; this covers continuation bytes and the
            // overlong leads C0 and C1. The next line refuses leads from F5 up.
            const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            // A sequence cut short by the end of the text is invalid. Only its lead byte is
            // replaced, and the bytes after it are judged one at a time, so each stray
            // continuation byte becomes its own U+FFFD.
            bool valid = length > 0 && c < 0xF5 && i + length <= text.size();
            for (size_t k = 1; valid && k < length; ++k)
                valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            // After E0 the second byte must be A0 or more, or the form is overlong. After ED it
            // must be below A0, which keeps out the surrogates: E0 80 80 and ED A0 80 are both
            // refused.
            if (valid && length == 3) {
                const auto second = static_cast<unsigned char>(text[i + 1]);
                valid = !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second >= 0xA0);
            }
            // F0 with a second byte below 90 would be overlong, and F4 with a second byte of 90 or
            // more would go past U+10FFFF.
            if (valid && length == 4) {
                const auto second = static_cast<unsigned char>(text[i + 1]);
                valid = !(c == 0xF0 && second < 0x90) && !(c == 0xF4 && second >= 0x90);
            }
            if (valid) {
                out.append(text, i, length);
                i += length;
            } else {
                // A bad byte becomes the three UTF-8 bytes of U+FFFD and the scan moves on by one
                // byte, so E9 41 gives U+FFFD followed by A.
                out += "\xEF\xBF\xBD";
                ++i;
            }
        }
    }
    return out + "\"";
}

// Formats seconds since 1970 as UTC with POSIX gmtime_r: 0 gives 1970-01-01T00:00:00Z, which is 20
// characters and fits the 32-byte buffer.
std::string utcText(int64_t secondsSince1970) {
    const std::time_t at = std::time_t(secondsSince1970);
    std::tm utc{};
    gmtime_r(&at, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void writeJson(const std::vector<GameLine>& lines, std::ostream& out) {
    out << "[";
    // A newline goes before the first object and comma-newline before each later one, so there is
    // one object per line with no trailing comma; an empty list prints "[]" alone.
    const char* separator = "\n";
    for (const GameLine& line : lines) {
        out << separator << "  {\"name\": " << jsonString(line.name)
            << ", \"file\": " << jsonString(line.file)
            << ", \"subfolder\": " << jsonString(line.subfolder)
            << ", \"internal_name\": " << jsonString(line.internal)
            << ", \"region\": " << jsonString(line.region)
            << ", \"rom_size\": " << jsonString(line.romSize)
            << ", \"image_size\": " << line.imageSize << ", \"crc32\": " << jsonString(line.crc)
            << ", \"checksum\": " << jsonString(line.checksum)
            << ", \"compressed\": " << (line.compressed ? "true" : "false")
            << ", \"favourite\": " << (line.favourite ? "true" : "false")
            << ", \"runs\": " << line.history.runs << ", \"last_played\": "
            << (line.history.runs ? jsonString(utcText(line.history.lastPlayed)) : "null")
            << ", \"seconds_played\": " << line.history.secondsPlayed << "}";
        separator = ",\n";
    }
    out << (lines.empty() ? "]\n" : "\n]\n");
}

// Columns padded to their widest cell; the favourite mark is a "*" in the first column.
void writeColumns(const std::vector<GameLine>& lines, std::ostream& out) {
    // Row zero is the header. It sets the column count and takes part in the width pass, so no
    // column is narrower than its title.
    std::vector<std::vector<std::string>> rows = {
        {"", "Name", "File", "Subfolder", "Internal name", "Region", "ROM size", "CRC-32",
         "Checksum", "Compressed", "Runs", "Last played", "Time played"}};
    for (const GameLine& line : lines) {
        const bool played = line.history.runs > 0;
        // Only name, file, subfolder and internal name pass through visibleText; the other cells
        // are built from this program's own values.
        rows.push_back({line.favourite ? "*" : "", visibleText(line.name), visibleText(line.file),
                        visibleText(line.subfolder), visibleText(line.internal), line.region,
                        line.romSize, line.crc, line.checksum == "ok" ? "OK" : "BAD",
                        line.compressed ? "Yes" : "No", std::to_string(line.history.runs),
                        played ? playedAtText(line.history.lastPlayed) : "-",
                        played ? playedForText(line.history.secondsPlayed) : "-"});
    }
    // Widths are std::string sizes, which count bytes, so a cell with multi-byte characters counts
    // as wider than it looks.
    std::vector<size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    for (const auto& row : rows) {
        std::string text;
        for (size_t c = 0; c < row.size(); ++c) {
            text += row[c];
            // Every cell except the last is padded to its column width plus a two-space gap: with
            // width 4, the cell "ab" is followed by four spaces.
            if (c + 1 < row.size()) text += std::string(widths[c] - row[c].size() + 2, ' ');
        }
        // Trailing padding left by empty cells at the end of a row is cut. A row made only of
        // spaces gives npos, npos + 1 wraps to 0, and an empty line is written.
        out << text.substr(0, text.find_last_not_of(' ') + 1) << "\n";
    }
}

}  // namespace

// Filters apply in a fixed order: the configured list, then favourites, then recency. So
// --favourites --recent 3 gives the three favourites played last.
int listCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto options = parseArguments(arguments, err);
    if (!options) return kExitUsage;
    if (options->help) {
        out << "Usage: qvrtool " << kListUsage << "\nOptions:\n"
            << "  --home DIR       the program folder with qvr.cfg, qvr.dat and qvrplay.dat\n";
        return kExitSuccess;
    }

    OpenedHome home;
    const int opened = openHome(options->home, {.command = "list"}, err, home);
    // openHome's exit code is returned unchanged, so the codes for a missing or damaged qvr.dat
    // come from there.
    if (opened != kExitSuccess) return opened;
    AppState& app = home.app;
    // The marks are loaded only once the home is open; both filters and lineOf read them from
    // app.marks.
    app.marks = loadGameMarks(app.marksPath(), err);

    std::vector<GameListItem> items = buildGameList(app.library, app.settings());
    if (options->favourites) items = favouritesOnly(items, app.marks);
    if (options->recent >= 0) items = recentlyPlayed(items, app.marks, options->recent);
    std::vector<GameLine> lines;
    lines.reserve(items.size());
    for (const GameListItem& item : items) lines.push_back(lineOf(item, app.marks));
    if (options->json)
        writeJson(lines, out);
    else
        writeColumns(lines, out);
    return kExitSuccess;
}

}  // namespace qvr::tool
