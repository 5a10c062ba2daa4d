/*
 * Produces the information panel's text and the ROM report, and writes the report to the save
 * folder. romReportText appends its sections in a fixed order: the dated header, each game's
 * block, duplicates, zips with several ROMs, zip errors, zips with no ROMs and the summary. The
 * earlier sections fill a ReportCounts that the summary reads, so the summary must come last. The
 * two country flags in the settings choose both the report's file name and which side-list entries
 * are listed. writeRomReport checks the game list and the save folder before building any text.
 */
#include "report/rom_report.h"

#include <array>
#include <cstdint>

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "report/game_facts.h"
#include "rom/format_text.h"

namespace qvr {
namespace {

constexpr const char* kEol = "\r\n";
constexpr const char* kReportCaption = "Create Report";

enum class CountryFilter { all, japaneseOnly, nonJapaneseOnly };

// Only one of the two countries shown filters the report; both or neither show everything.
CountryFilter countryFilter(const FrontendSettings& settings) {
    // For example, showJapanese set with showNonJapanese clear gives japaneseOnly, while both set
    // or both clear give all.
    if (settings.showJapanese && !settings.showNonJapanese) return CountryFilter::japaneseOnly;
    if (settings.showNonJapanese && !settings.showJapanese) return CountryFilter::nonJapaneseOnly;
    return CountryFilter::all;
}

// Duplicates and zips with several ROMs are listed for the countries shown.
bool passesFilter(const SideListNode& node, const FrontendSettings& settings) {
    // A node whose japaneseFlag is neither 0 nor 1 never passes.
    return (settings.showJapanese && node.japaneseFlag == 1) ||
           (settings.showNonJapanese && node.japaneseFlag == 0);
}

std::string heading(const std::string& title) {
    // For example, "Summary" becomes "Summary\r\n=======\r\n\r\n", with one '=' per byte of the
    // title.
    return title + kEol + std::string(title.size(), '=') + kEol + kEol;
}

struct ReportCounts {
    int goodChecksums = 0;
    int badChecksums = 0;
    int duplicates = 0;
    int duplicateSets = 0;
    int multipleRomZips = 0;
};

void writeGames(std::string& out, const std::vector<GameListItem>& items,
                const FrontendSettings& settings, ReportCounts& counts) {
    for (const GameListItem& item : items) {
        out += reportBlock(*item.game, settings);
        out += kEol;
        // Every listed game is counted, whatever the country filter.
        ++(checksumMatches(*item.game) ? counts.goodChecksums : counts.badChecksums);
    }
}

// Groups are runs of adjacent nodes with the same CRC-32; each group numbers the nodes it
// shows from 1.
void writeDuplicates(std::string& out, const std::vector<SideListNode>& duplicates,
                     const FrontendSettings& settings, ReportCounts& counts) {
    if (duplicates.empty()) return;
    out += heading("Duplicate roms");
    for (size_t first = 0; first < duplicates.size();) {
        size_t end = first;
        int written = 0;
        // Only adjacent nodes form a group, so equal CRCs that are not next to each other count as
        // separate sets. For values [5, 5, 7], nodes 0 and 1 form one set and node 2 another.
        for (; end < duplicates.size() && duplicates[end].value == duplicates[first].value; ++end)
            if (passesFilter(duplicates[end], settings))
                out += formatText("%d..> %s\r\n", ++written,
                                  visibleText(duplicates[end].path).c_str());
        // A group whose nodes are all filtered out writes nothing and adds neither a duplicate nor
        // a set.
        if (written > 0) {
            out += kEol;
            counts.duplicates += written;
            ++counts.duplicateSets;
        }
        first = end;
    }
}

void writeMultipleRomZips(std::string& out, const std::vector<SideListNode>& zips,
                          const FrontendSettings& settings, ReportCounts& counts) {
    if (zips.empty()) return;
    out += heading("Zips with multiple roms");
    for (const SideListNode& zip : zips) {
        if (!passesFilter(zip, settings)) continue;
        // The value in parentheses is the node's value field.
        out += formatText("%s (%d)\r\n\r\n", visibleText(zip.path).c_str(), zip.value);
        ++counts.multipleRomZips;
    }
}

// A code not listed here has no description.
const char* zipErrorText(int32_t code) {
    switch (code) {
        case 200:
            return "\t- file is invalid (corrupted)\r\n";
        case -105:
            return "\t- failed CRC check\r\n";
        case -104:
            return "\t- internal error whilst processing file\r\n";
        case -103:
            return "\t- appears to be an earlier zip file format\r\n";
        default:
            return nullptr;
    }
}

void writeZipErrors(std::string& out, const std::vector<SideListNode>& zips) {
    if (zips.empty()) return;
    out += heading("Zips with errors");
    for (const SideListNode& zip : zips) {
        // With an unknown code the path itself is skipped, and only the blank line is written.
        if (const char* text = zipErrorText(zip.value)) out += visibleText(zip.path) + kEol + text;
        out += kEol;
    }
}

void writeZipsWithoutRoms(std::string& out, const std::vector<SideListNode>& zips) {
    if (zips.empty()) return;
    out += heading("Zips containing no roms");
    // Zips without ROMs are listed whatever the country filter.
    for (const SideListNode& zip : zips) out += visibleText(zip.path) + kEol + kEol;
}

void writeSummary(std::string& out, const std::vector<GameListItem>& items,
                  const GameLibrary& library, const FrontendSettings& settings,
                  const ReportCounts& counts) {
    out += heading("Summary");
    const CountryFilter filter = countryFilter(settings);
    if (filter == CountryFilter::japaneseOnly) out += "*For Jap roms only*\r\n\r\n";
    if (filter == CountryFilter::nonJapaneseOnly) out += "*For Non-Jap roms only*\r\n\r\n";
    // Added in 64 bits: a library is only as sound as the file it came from.
    int64_t unique = (settings.showJapanese ? int64_t(library.uniqueJapCount) : 0) +
                     (settings.showNonJapanese ? int64_t(library.uniqueNonJapCount) : 0);
    // A count of zero is shown as 1.
    if (unique == 0) unique = 1;
    out += "Library size............: " + librarySizeText(library, settings) + kEol;
    out += formatText("Number of roms..........: %d\r\n", int(items.size()));
    out += formatText("Number of unique roms...: %lld\r\n\r\n", static_cast<long long>(unique));
    out += formatText("Good checksums..........: %d\r\n", counts.goodChecksums);
    out += formatText("Bad checksums...........: %d\r\n", counts.badChecksums);
    out += formatText("Duplicate roms..........: %d (%d sets)\r\n", counts.duplicates,
                      counts.duplicateSets);
    out += formatText("Zips with multiple roms.: %d\r\n", counts.multipleRomZips);
    // Both zip counts take every entry, with no country filter applied.
    out += formatText("Zip file errors.........: %d\r\n", int(library.zipsWithErrors.size()));
    out += formatText("Zips with no roms.......: %d\r\n", int(library.zipsWithoutRoms.size()));
}

// The failure message, with its cause on a line of its own.
RomReportResult reportNotCreated(const std::string& cause) {
    // The outcome is notCreated with an empty path, and the cause goes on the line after the fixed
    // text.
    return {RomReportOutcome::notCreated,
            {},
            formatText("Failed to create report file!\n%s", cause.c_str()),
            kReportCaption};
}

std::tm currentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Converts the current time into local broken-down time.
    localtime_r(&now, &local);
    return local;
}

}  // namespace

std::string panelText(const RomInfo& game) {
    const auto values = gameFactValues(game);
    std::string text;
    // The loop stops at kPanelFactCount, so the last value, the CRC, is left off the panel.
    for (size_t i = 0; i < kPanelFactCount; ++i) text += " " + values[i] + kEol;
    return text;
}

std::string panelLegendText() {
    std::string text;
    for (std::string_view label : kPanelLabels) text += std::string(label) + kEol;
    return text;
}

std::string reportBlock(const RomInfo& game, const FrontendSettings& settings) {
    const std::string name = visibleText(displayName(game, settings));
    // The underline counts bytes, so a multi-byte UTF-8 name gets a longer line than its shown
    // width.
    std::string text = name + kEol + std::string(name.size(), '=') + kEol;
    const auto values = gameFactValues(game);
    for (size_t i = 0; i < kGameFactCount; ++i)
        text += std::string(kReportLabels[i]) + " " + values[i] + kEol;
    return text;
}

std::string asctimeText(const std::tm& time) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A broken-down time out of range still yields a name rather than a read past the tables.
    const unsigned day = unsigned(time.tm_wday) % 7;
    const unsigned month = unsigned(time.tm_mon) % 12;
    // The %3d pads the day of the month to three places, which keeps the result at 24 characters.
    return formatText("%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[day], kMonths[month], time.tm_mday,
                      time.tm_hour, time.tm_min, time.tm_sec, 1900 + time.tm_year);
}

std::string romReportPath(const FrontendSettings& settings) {
    switch (countryFilter(settings)) {
        case CountryFilter::japaneseOnly:
            return platform::joinPath(settings.saveDirectory, "jap_report.txt");
        case CountryFilter::nonJapaneseOnly:
            return platform::joinPath(settings.saveDirectory, "non_jap_report.txt");
        case CountryFilter::all:
            break;
    }
    // The all case falls through to the plain report.txt.
    return platform::joinPath(settings.saveDirectory, "report.txt");
}

std::string romReportText(const std::vector<GameListItem>& items, const GameLibrary& library,
                          const FrontendSettings& settings, const std::tm& localTime) {
    // The header carries the given time, not the clock's.
    std::string out = "QVR ROM Report - " + asctimeText(localTime) + kEol +
                      "=========================================\r\n\r\n";
    const CountryFilter filter = countryFilter(settings);
    if (filter == CountryFilter::japaneseOnly) out += "*Showing Jap roms only*\r\n\r\n";
    if (filter == CountryFilter::nonJapaneseOnly) out += "*Showing Non-Jap roms only*\r\n\r\n";
    ReportCounts counts;
    writeGames(out, items, settings, counts);
    writeDuplicates(out, library.duplicates, settings, counts);
    writeMultipleRomZips(out, library.zipsWithMultipleRoms, settings, counts);
    writeZipErrors(out, library.zipsWithErrors);
    writeZipsWithoutRoms(out, library.zipsWithoutRoms);
    writeSummary(out, items, library, settings, counts);
    return out;
}

RomReportResult writeRomReport(const std::vector<GameListItem>& items, const GameLibrary& library,
                               const FrontendSettings& settings) {
    // Reads the clock once and delegates, so the report text itself stays testable with a fixed
    // time.
    return writeRomReport(items, library, settings, currentLocalTime());
}

RomReportResult writeRomReport(const std::vector<GameListItem>& items, const GameLibrary& library,
                               const FrontendSettings& settings, const std::tm& localTime) {
    // An empty list is checked before the folder, so it reports noGames even when no folder is
    // set.
    if (items.empty())
        return {RomReportOutcome::noGames,
                {},
                "Um, it would help if ya had a game list. ;)",
                "No game list!"};
    // Without its folder the report would land wherever the process happens to be.
    const std::string& folder = settings.saveDirectory;
    if (folder.empty()) return reportNotCreated("No save folder is set.");
    if (!platform::folderExists(folder))
        return reportNotCreated(
            formatText("The save folder \"%s\" does not exist.", visibleText(folder).c_str()));
    // The file name follows the same country filter as the text inside it.
    const std::string path = romReportPath(settings);
    const std::string text = romReportText(items, library, settings, localTime);
    const platform::WriteResult result =
        platform::writeFileAtomically(path, text.data(), text.size());
    // The cause from the writer is passed on as the message's second line.
    if (!result.ok()) return reportNotCreated(result.cause());
    return {RomReportOutcome::written, path,
            formatText("Report successfully created\n\"%s\"", path.c_str()), kReportCaption};
}

}  // namespace qvr
