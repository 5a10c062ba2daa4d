/*
 * Loads, edits and writes back the emulator's settings file as text. Every public function first
 * goes through loadSettingsFile, which splits the file's bytes at the first zero byte. Only the
 * part before that byte goes to the text functions. writeSettingsFile puts the untouched rest back
 * after the edited text and replaces the file atomically. A missing file makes each entry point do
 * nothing; a file too large, or too much to allocate, shows the load message and is then left
 * alone as well.
 */
#include "emulator/emulator_settings_file.h"

#include <new>
#include <optional>

#include "emulator/emulator_file_lookup.h"
#include "emulator/emulator_settings_text.h"
#include "model/user_interaction.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"

namespace qvr {

namespace {

constexpr char kLoadFailedMessage[] = "Could not allocate config buffer!!";
constexpr char kLoadFailedCaption[] = "Config Error";
constexpr char kWriteFailedMessage[] = "Could not open ZSNES cfg for writing!";
constexpr char kWriteFailedCaption[] = "Error Writing Cfg";

// The file's bytes split where the emulator's text ends: at the first zero byte. Only the text
// is edited; whatever follows it is written back untouched.
struct SettingsFileContent {
    std::string path;
    std::string text;
    // Starts with the zero byte itself, so text plus afterText gives back the original split
    // exactly; empty when the file has no zero byte.
    std::string afterText;
};

void reportLoadFailed(MessageSink& messages) {
    messages.showMessage(kLoadFailedMessage, kLoadFailedCaption);
}

std::optional<SettingsFileContent> loadSettingsFile(const std::string& emulatorFolder,
                                                    EmulatorBuild build, MessageSink& messages) {
    std::optional<std::string> path = findEmulatorFile(emulatorFolder, settingsFileName(build));
    if (!path) return std::nullopt;
    std::optional<uint64_t> size = platform::fileSize(*path);
    if (!size) return std::nullopt;
    // An oversized file is refused with the load message before any of its bytes are read.
    if (*size > kMaxEmulatorFileSize) {
        reportLoadFailed(messages);
        return std::nullopt;
    }
    try {
        std::optional<std::vector<uint8_t>> bytes =
            platform::readWholeFile(*path, kMaxEmulatorFileSize);
        if (!bytes) return std::nullopt;
        std::string all(bytes->begin(), bytes->end());
        size_t textEnd = all.find('\0');
        if (textEnd == std::string::npos) return SettingsFileContent{*path, std::move(all), {}};
        return SettingsFileContent{*path, all.substr(0, textEnd), all.substr(textEnd)};
    } catch (const std::bad_alloc&) {
        reportLoadFailed(messages);
        return std::nullopt;
    }
}

bool writeSettingsFile(const SettingsFileContent& content, const std::string& text,
                       MessageSink& messages) {
    const std::string written = text + content.afterText;
    const platform::WriteResult result =
        platform::writeFileAtomically(content.path, written.data(), written.size(),
                                      platform::Durability::flushed, platform::Links::follow);
    // The user sees the fixed text and, on its own line below it, the cause the atomic write
    // reports.
    if (!result.ok()) {
        std::string message = kWriteFailedMessage;
        message += "\n";
        message += result.cause();
        messages.showMessage(message, kWriteFailedCaption);
    }
    return result.ok();
}

}  // namespace

void readEmulatorSettings(const std::string& emulatorFolder, EmulatorBuild build,
                          GameOptions& options, MessageSink& messages) {
    std::optional<SettingsFileContent> content = loadSettingsFile(emulatorFolder, build, messages);
    if (content) readSettingsText(content->text, options);
}

bool writeEmulatorSettings(const std::string& emulatorFolder, EmulatorBuild build,
                           const GameOptions& options, const std::string& saveDirectory,
                           MessageSink& messages) {
    std::optional<SettingsFileContent> content = loadSettingsFile(emulatorFolder, build, messages);
    // Having no file to edit counts as success, so only a failed replace returns false.
    if (!content) return true;
    return writeSettingsFile(*content, rewriteSettingsText(content->text, options, saveDirectory),
                             messages);
}

void writeEmulatorSaveDirectory(const std::string& emulatorFolder, EmulatorBuild build,
                                const std::string& saveDirectory, MessageSink& messages) {
    std::optional<SettingsFileContent> content = loadSettingsFile(emulatorFolder, build, messages);
    if (!content) return;
    // Every handled key is read back from the file itself, so the rewrite gives the same numbers
    // and in effect only SAVEDIRECTORY changes. Text that was lower case, lacked the blank after
    // "=", or set AUTOFRAMESKIP beside a nonzero FRAMESKIP also comes out different and gets
    // written.
    GameOptions asTheyAre;
    readSettingsText(content->text, asTheyAre);
    std::string text = rewriteSettingsText(content->text, asTheyAre, saveDirectory);
    if (text != content->text) writeSettingsFile(*content, text, messages);
}

}  // namespace qvr
