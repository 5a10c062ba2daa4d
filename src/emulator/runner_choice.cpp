/*
 * Decides how the emulator is started and reads the settings file that names the Wine and DOSBox
 * programs. chooseRunnerFor reads an executable's first bytes and hands them, with the host system
 * and the build, to chooseRunner. loadRunnerPrograms reads the runner settings file, and
 * parseRunnerPrograms turns its INI-style sections into a RunnerPrograms. missingRunnerMessage
 * words the failure when the chosen program is not found.
 */
#include "emulator/runner_choice.h"

#include <array>
#include <fstream>
#include <sstream>

#include "emulator/command_line_words.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

bool startsWith(std::span<const uint8_t> head, std::string_view magic) {
    if (head.size() < magic.size()) return false;
    for (size_t i = 0; i < magic.size(); ++i)
        if (head[i] != uint8_t(magic[i])) return false;
    return true;
}

std::string trimmed(const std::string& text) {
    // CR is trimmed as well, so a file with CR LF line ends parses the same as one with bare LF
    // ends.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

}  // namespace

HostSystem currentHostSystem() {
    return platform::kWindowsHost ? HostSystem::windows : HostSystem::unix;
}

RunnerKind chooseRunner(HostSystem host, EmulatorBuild build, std::span<const uint8_t> head) {
    // A Windows host runs every build directly. Elsewhere an ELF binary or a "#!" script is native
    // and also runs directly; only otherwise does the build pick Wine or DOSBox.
    if (host == HostSystem::windows) return RunnerKind::direct;
    if (startsWith(head,
                   "\x7f"
                   "ELF") ||
        startsWith(head, "#!"))
        return RunnerKind::direct;
    return build == EmulatorBuild::windows ? RunnerKind::wine : RunnerKind::dosBox;
}

RunnerKind chooseRunnerFor(const std::string& executablePath, EmulatorBuild build) {
    std::array<uint8_t, 4> head{};
    std::ifstream file(executablePath, std::ios::binary);
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    // gcount is the number of bytes actually read. A file shorter than four bytes, or one that
    // cannot be opened, gives a shorter or empty head that matches no magic, so the build decides.
    return chooseRunner(currentHostSystem(), build,
                        std::span<const uint8_t>(head.data(), size_t(file.gcount())));
}

RunnerPrograms parseRunnerPrograms(const std::string& text) {
    RunnerPrograms programs;
    RunnerProgram* section = nullptr;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string name = lowerCase(trimmed(line.substr(1, line.size() - 2)));
            // Section names match without regard to case, e.g. "[DOSBox]". An unknown section sets
            // section to null, so its keys are skipped just like keys that come before any
            // section.
            section = name == "wine"     ? &programs.wine
                      : name == "dosbox" ? &programs.dosBox
                                         : nullptr;
            continue;
        }
        const size_t equals = line.find('=');
        if (section == nullptr || equals == std::string::npos) continue;
        const std::string key = lowerCase(trimmed(line.substr(0, equals)));
        const std::string value = trimmed(line.substr(equals + 1));
        // An empty program value keeps the one already there. A later line for the same key
        // overrides an earlier one.
        if (key == "program" && !value.empty()) section->program = value;
        if (key == "arguments") section->arguments = splitCommandLine(value);
    }
    return programs;
}

RunnerPrograms loadRunnerPrograms(const std::string& folder) {
    const auto bytes =
        platform::readWholeFile(platform::joinPath(folder, kRunnerSettingsFileName), 1 << 16);
    if (!bytes) return {};
    return parseRunnerPrograms(std::string(bytes->begin(), bytes->end()));
}

std::string missingRunnerMessage(RunnerKind kind, const std::string& program) {
    // Any kind other than wine gets the DOSBox wording.
    if (kind == RunnerKind::wine)
        return "The emulator is a Windows program and needs Wine, but \"" + program +
               "\" was not found. Install the Debian package \"wine\" (apt install wine), or name "
               "the program in " +
               kRunnerSettingsFileName + ".";
    return "The emulator is a DOS program and needs DOSBox, but \"" + program +
           "\" was not found. Install the Debian package \"dosbox\" (apt install dosbox), or name "
           "the program in " +
           kRunnerSettingsFileName + ".";
}

}  // namespace qvr
