/*
 * Reads and writes the small journal files: a mark naming the kind and version, then each field
 * after a zero byte, written through the atomic writer. Reading checks the mark and hands back
 * only the fields after it.
 */
#include "app/journal_file.h"

#include "platform/file_system.h"
#include "platform/text_fields.h"

namespace qvr {

namespace {

// The cap handed to readWholeFile: 1 << 20 = 1,048,576 bytes.
constexpr size_t kMaxJournalSize = 1 << 20;

}  // namespace

std::optional<std::vector<std::string>> readJournal(const std::string& path,
                                                    const std::string& mark) {
    const auto bytes = platform::readWholeFile(path, kMaxJournalSize);
    if (!bytes) return std::nullopt;
    const std::string text(bytes->begin(), bytes->end());
    std::vector<std::string> fields = platform::splitFields(text, '\0');
    // A journal of another kind or version counts as none; the mark is then dropped so callers see
    // only their own fields.
    if (fields.front() != mark) return std::nullopt;
    fields.erase(fields.begin());
    return fields;
}

platform::WriteResult writeJournal(const std::string& path, const std::string& mark,
                                   const std::vector<std::string>& fields,
                                   platform::Durability durability) {
    // Mark "M" with fields {"a", "b"} gives "M\0a\0b"; with no fields the text is the mark alone.
    std::string text = mark;
    for (const std::string& field : fields) {
        text += '\0';
        text += field;
    }
    return platform::writeFileAtomically(path, text.data(), text.size(), durability);
}

}  // namespace qvr
