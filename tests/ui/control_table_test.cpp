#include "ui/control_table.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace qvr {
namespace {

enum class Shade : uint8_t { light = 0, dark = 1 };

struct Sample {
    std::string name;
    uint8_t loud = 0;
    uint8_t level = 0;
    Shade shade = Shade::light;
    uint8_t size = 0;
    uint8_t mode = 0;
};

constexpr std::string_view kModes[] = {"Off", "Slow", "Fast"};

using Row = ControlRow<Sample>;
using K = ControlKind;
const Row kRows[] = {
    {0, K::label, "Name", {0, 0, 40, 8}},
    {10, K::text, "", {0, 10, 80, 12}, controlField<&Sample::name>(), {.maximum = 8}},
    {11, K::check, "Loud", {0, 24, 40, 10}, controlField<&Sample::loud>()},
    {12,
     K::slider,
     "",
     {0, 36, 80, 12},
     controlField<&Sample::level>(),
     {.minimum = 1, .maximum = 30}},
    {20, K::radio, "Light", {0, 50, 40, 10}, controlField<&Sample::shade>(), {.value = 0}},
    {21, K::radio, "Dark", {40, 50, 40, 10}, controlField<&Sample::shade>(), {.value = 1}},
    {30, K::radio, "Small", {0, 62, 40, 10}, controlField<&Sample::size>(), {.value = 4}},
    {31, K::radio, "Large", {40, 62, 40, 10}, controlField<&Sample::size>(), {.value = 9}},
    {40, K::combo, "", {0, 74, 80, 12}, controlField<&Sample::mode>(), {.items = kModes}},
    {1, K::button, "OK", {0, 90, 40, 14}},
};

TEST(ControlTable, BuildsShowsAndReadsEveryKindOfRow) {
    QDialog dialog;
    const ControlTable<Sample> table(&dialog, kRows);
    EXPECT_EQ(findControl<QLineEdit>(&dialog, 10)->maxLength(), 8);
    EXPECT_EQ(findControl<QComboBox>(&dialog, 40)->count(), 3);
    ASSERT_NE(findControl<QAbstractButton>(&dialog, 1), nullptr);

    Sample shown{"abc", 1, 17, Shade::dark, 9, 2};
    table.show(shown);
    EXPECT_EQ(findControl<QLineEdit>(&dialog, 10)->text(), "abc");
    EXPECT_TRUE(findControl<QCheckBox>(&dialog, 11)->isChecked());
    EXPECT_EQ(findControl<QSlider>(&dialog, 12)->value(), 17);
    EXPECT_TRUE(findControl<QRadioButton>(&dialog, 21)->isChecked());
    EXPECT_TRUE(findControl<QRadioButton>(&dialog, 31)->isChecked());
    EXPECT_EQ(findControl<QComboBox>(&dialog, 40)->currentIndex(), 2);

    // Clicking a radio of one field leaves the other field's radios alone.
    findControl<QRadioButton>(&dialog, 20)->click();
    EXPECT_TRUE(findControl<QRadioButton>(&dialog, 31)->isChecked());
    findControl<QRadioButton>(&dialog, 30)->click();
    EXPECT_TRUE(findControl<QRadioButton>(&dialog, 20)->isChecked());
    findControl<QCheckBox>(&dialog, 11)->click();
    findControl<QLineEdit>(&dialog, 10)->setText("xyz");
    findControl<QSlider>(&dialog, 12)->setValue(99);
    findControl<QComboBox>(&dialog, 40)->setCurrentIndex(1);

    Sample read;
    table.read(read);
    EXPECT_EQ(read.name, "xyz");
    EXPECT_EQ(read.loud, 0);
    EXPECT_EQ(read.level, 30);  // kept within the slider's range
    EXPECT_EQ(read.shade, Shade::light);
    EXPECT_EQ(read.size, 4);
    EXPECT_EQ(read.mode, 1);
}

// A value that no radio stands for checks none, and reading leaves the field as it was.
TEST(ControlTable, AFieldWithoutItsRadioKeepsItsValue) {
    QDialog dialog;
    const ControlTable<Sample> table(&dialog, kRows);
    Sample odd;
    odd.size = 7;
    table.show(odd);
    EXPECT_FALSE(findControl<QRadioButton>(&dialog, 30)->isChecked());
    EXPECT_FALSE(findControl<QRadioButton>(&dialog, 31)->isChecked());
    table.read(odd);
    EXPECT_EQ(odd.size, 7);
}

}  // namespace
}  // namespace qvr
