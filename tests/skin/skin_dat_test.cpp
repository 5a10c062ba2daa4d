/*
 * Checks skinDatValue, firstSkinDatEntry and skinToolTips, which read KEY "value" lines from
 * skin.dat text. A key must start a line, its case is ignored, a longer word beginning with it
 * counts, and anything on the same line may come before the opening quote. skinDatValue passes
 * over malformed or empty entries to a later line, while firstSkinDatEntry judges only the first
 * line that starts with the key.
 */
#include "skin/skin_dat.h"

#include <gtest/gtest.h>

#include "skin/skin_tooltips.h"

namespace qvr {
namespace {

using namespace std::literals;

struct ValueCase {
    const char* what;
    // A string_view lets a case carry bytes after an embedded NUL. The NUL case uses the sv
    // suffix, because a plain literal would end at the NUL.
    std::string_view text;
    const char* key;
    std::optional<std::string> value;
};

class SkinDatValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SkinDatValue, TakesTheFirstWellFormedEntry) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(skinDatValue(c.text, c.key), c.value) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SkinDatValue,
    ::testing::Values(
        ValueCase{"plain entry", "SCAN = \"Find games\"\r\n", "SCAN", "Find games"},
        ValueCase{"closing quote missing: passed over for a later line",
                  "SCAN = \"Find games\r\nSCAN = \"Look again\"\r\n", "SCAN", "Look again"},
        ValueCase{"closing quote missing and no later line", "SCAN = \"Find games\r\n", "SCAN",
                  std::nullopt},
        ValueCase{"key in lower case", "scan = \"Find games\"\r\n", "SCAN", "Find games"},
        ValueCase{"a longer word counts for its key", "SCANNER = \"Find games\"\r\n", "SCAN",
                  "Find games"},
        ValueCase{"value keeps its case", "FECFG \"MiXeD Case\"", "FECFG", "MiXeD Case"},
        ValueCase{"anything between key and quote", "SWAP: left <-> right \"Swap\"", "SWAP",
                  "Swap"},
        ValueCase{"key not at a line start", "GENERAL = \"a\" SCAN = \"b\"\r\n", "SCAN",
                  std::nullopt},
        ValueCase{"key after a line feed of an earlier entry",
                  "GENERAL = \"a\"\r\nSCAN = \"b\"\r\n", "SCAN", "b"},
        ValueCase{"empty value passed over", "SCAN = \"\"\r\nSCAN = \"Next\"\r\n", "SCAN", "Next"},
        ValueCase{"carriage return before the opening quote", "SCAN =\r\n\"Find games\"\r\n",
                  "SCAN", std::nullopt},
        ValueCase{"a lone line feed ends the line as well", "SCAN =\n\"Find games\"\n", "SCAN",
                  std::nullopt},
        ValueCase{"end of text before the quote", "SCAN =", "SCAN", std::nullopt},
        ValueCase{"last line without line end", "X\r\nSCAN \"Last\"", "SCAN", "Last"},
        ValueCase{"nothing after a NUL byte counts", "X\r\n\0SCAN \"Hidden\""sv, "SCAN",
                  std::nullopt},
        ValueCase{"leading blank: not at the line start", " SCAN \"Indented\"", "SCAN",
                  std::nullopt}));

// AUTHOR's first line lacks its closing quote, so the entry is malformed even though a correct
// line follows. The SCAN line only mentions skinname mid-line and so does not count.
TEST(SkinDatFirstEntry, TheFirstLineStartDecidesWhateverItsForm) {
    const std::string text =
        "SCAN = \"Has skinname in the middle\"\r\n"
        "AUTHOR = \"Broken\r\n"
        "AUTHOR = \"Fine\"\r\n"
        "SKINNAME = \"Night\"\r\n";
    const SkinDatEntry author = firstSkinDatEntry(text, "AUTHOR");
    EXPECT_EQ(author.form, SkinDatForm::malformed);
    const SkinDatEntry name = firstSkinDatEntry(text, "SKINNAME");
    EXPECT_EQ(name.form, SkinDatForm::wellFormed);
    EXPECT_EQ(name.value, "Night");
    EXPECT_EQ(firstSkinDatEntry(text, "REPORT").form, SkinDatForm::absent);
    // Where the first line is well formed, a later malformed one changes nothing.
    EXPECT_EQ(firstSkinDatEntry("AUTHOR \"A\"\r\nAUTHOR \"\r\n", "AUTHOR").value, "A");
}

TEST(SkinToolTips, EachKeyGivesItsTextOrTheDefault) {
    // "scanner" fills SCAN because a longer word counts for its key. The empty SWAP value keeps
    // its default, and SKINNAME is not a tooltip, so only indices 3 and 10 change.
    const SkinToolTips texts = skinToolTips(
        "SKINNAME = \"Night\"\r\n"
        "scanner = \"Find games\"\r\n"
        "SWAP = \"\"\r\n"
        "SHOWCTRL = \"Panel\"\r\n");
    SkinToolTips expected = defaultToolTips();
    expected[3] = "Find games";  // SCAN
    expected[10] = "Panel";      // SHOWCTRL
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(defaultToolTips()[8], "Flip the dialog from left to right");
}

}  // namespace
}  // namespace qvr
