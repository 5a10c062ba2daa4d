// qvrtool info: analyses files as raw ROM images and prints what the ROM report would say
// about each.
#include <filesystem>
#include <optional>
#include <ostream>

#include "model/frontend_settings.h"
#include "platform/file_system.h"
#include "report/rom_report.h"
#include "rom/format_text.h"
#include "rom/rom_analysis.h"
#include "tool/commands.h"

namespace qvr::tool {

// The usage promises 14 lines per file. Those lines come from reportBlock, and this text only
// describes them.
const char* const kInfoUsage =
    "info [--name NAME] FILE...\n"
    "        Analyses each file as a raw ROM image and prints its name, an underline and\n"
    "        the 14 lines the ROM report shows for it. --name NAME analyses every file\n"
    "        under NAME instead of its own file name (the name decides, for example,\n"
    "        whether an odd size means a copier header).\n";

namespace {

// Far beyond any cartridge; keeps a mistaken argument from filling the memory.
constexpr uint64_t kMaxImageBytes = uint64_t(64) << 20;

// When name is set, it replaces every file's own base name for the analysis. Files keep their
// command-line order.
struct InfoOptions {
    bool help = false;
    std::optional<std::string> name;
    std::vector<std::string> files;
};

// Parses the arguments; a message on `err` and nullopt when they are wrong.
std::optional<InfoOptions> parseArguments(const Arguments& arguments, std::ostream& err) {
    // Any argument that is empty, a lone "-", one that does not begin with "-", or anything after
    // "--" counts as a file. For example, "info -- --name" analyses a file called "--name". At
    // least one file is required; without one the usage is printed.
    InfoOptions options;
    bool filesOnly = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (filesOnly || argument.empty() || argument[0] != '-' || argument == "-") {
            options.files.push_back(argument);
        } else if (argument == "--") {
            filesOnly = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        } else if (argument == "--name") {
            if (i + 1 == arguments.size()) {
                err << "qvrtool info: --name needs a name\n";
                return std::nullopt;
            }
            options.name = arguments[++i];
        } else {
            err << "qvrtool info: unknown option \"" << visibleText(argument) << "\"\n";
            return std::nullopt;
        }
    }
    if (options.files.empty()) {
        err << "qvrtool info: no file given\nUsage: qvrtool " << kInfoUsage;
        return std::nullopt;
    }
    return options;
}

// Why a file could not be read, in words.
std::string readFailure(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return "no such file";
    if (std::filesystem::is_directory(status)) return "is a folder";
    if (!std::filesystem::is_regular_file(status)) return "not a regular file";
    const auto size = platform::fileSize(path);
    // The size is checked only when fileSize gives a value; a file just at the limit still falls
    // through to "cannot be read".
    if (size && *size > kMaxImageBytes)
        return "too large for a ROM image (more than " + std::to_string(kMaxImageBytes) + " bytes)";
    return "cannot be read";
}

// The report's CR LF line ends become the terminal's LF.
std::string withLfLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

}  // namespace

// Each file is read in turn, up to kMaxImageBytes, and reported with a default-constructed
// FrontendSettings, so qvr.cfg plays no part. A file that cannot be read is named on err and
// skipped; the other files are still reported, and the exit code is 1 if any file failed.
int infoCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const auto options = parseArguments(arguments, err);
    if (!options) return kExitUsage;
    if (options->help) {
        out << "Usage: qvrtool " << kInfoUsage;
        return kExitSuccess;
    }

    const FrontendSettings settings;
    int exitCode = kExitSuccess;
    bool first = true;
    for (const std::string& path : options->files) {
        auto bytes = platform::readWholeFile(path, kMaxImageBytes);
        if (!bytes) {
            err << "qvrtool info: \"" << visibleText(path) << "\": " << readFailure(path) << "\n";
            exitCode = kExitFailure;
            continue;
        }
        const RomInfo info =
            analyseRawImage(std::move(*bytes), options->name.value_or(platform::baseName(path)));
        // Blocks are separated by a blank line. first changes only after a block is printed, so a
        // failed first file leaves no leading blank.
        if (!first) out << "\n";
        out << withLfLineEnds(reportBlock(info, settings));
        first = false;
    }
    return exitCode;
}

}  // namespace qvr::tool
