#pragma once
// Fixtures shared by the emulator tests: a message recorder and executables made in memory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/user_interaction.h"

namespace qvr::test {

struct ShownMessage {
    std::string text;
    std::string caption;
    bool operator==(const ShownMessage&) const = default;
};

class RecordingMessages : public MessageSink {
public:
    void showMessage(const std::string& text, const std::string& caption) override {
        shown.push_back({text, caption});
    }
    bool askYesNo(const std::string&, const std::string&) override { return false; }

    std::vector<ShownMessage> shown;
};

inline constexpr std::string_view kWindowsStub = "This program cannot be run in DOS mode";

// An executable image of `size` bytes with `stubText` at offset 78 (cut off at the end).
inline std::vector<uint8_t> executableImage(std::string_view stubText, size_t size = 4096) {
    std::vector<uint8_t> image(size, 0);
    if (size > 1) image[0] = 'M', image[1] = 'Z';
    for (size_t i = 0; i < stubText.size() && 78 + i < size; ++i)
        image[78 + i] = uint8_t(stubText[i]);
    return image;
}

inline std::string asText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace qvr::test
