#include "ui/control_table.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

// A value that no radio stands for checks none, also after one was checked, and reading leaves
// the field as it was.
TEST(ControlTable, AFieldWithoutItsRadioKeepsItsValue) {
    QDialog dialog;
    const ControlTable<Sample> table(&dialog, kRows);
    Sample odd;
    odd.size = 9;
    table.show(odd);
    odd.size = 7;
    table.show(odd);
    EXPECT_FALSE(findControl<QRadioButton>(&dialog, 30)->isChecked());
    EXPECT_FALSE(findControl<QRadioButton>(&dialog, 31)->isChecked());
    table.read(odd);
    EXPECT_EQ(odd.size, 7);
}

// The emulator options' way: boxes of which one at most is ticked, a box ticked for 0, a slider
// with its value label, a list whose lines stand for values through a mapping.
struct Panel {
    uint8_t effect = 0;
    uint8_t dontKeep = 0;
    uint8_t volume = 0;
    uint8_t device = 0;
    uint8_t mode = 0;
};

constexpr std::string_view kDevices[] = {"None", "Pad", "Mouse", "Use Cfg"};
int deviceLine(int device) { return device < 3 ? device : 3; }

using PanelRow = ControlRow<Panel>;
const PanelRow kPanelRows[] = {
    {0, K::frame, "", {0, 0, 100, 100}},
    {0, K::icon, "", {80, 2, 16, 16}, {}, {.icon = IconId::sound}},
    {50, K::choice, "Snow", {0, 0, 40, 10}, controlField<&Panel::effect>(), {.value = 1}},
    {51, K::choice, "Water", {40, 0, 40, 10}, controlField<&Panel::effect>(), {.value = 2}},
    {52, K::invertedCheck, "Keep", {0, 12, 40, 10}, controlField<&Panel::dontKeep>()},
    {53,
     K::slider,
     "",
     {0, 24, 60, 10},
     controlField<&Panel::volume>(),
     {.minimum = 10, .maximum = 100, .pageStep = 1, .valueLabel = 54, .suffix = "%"}},
    {54, K::valueLabel, "X", {62, 24, 20, 10}},
    {55,
     K::combo,
     "",
     {0, 36, 60, 12},
     controlField<&Panel::device>(),
     {.items = kDevices, .shownEntry = deviceLine}},
    {56, K::combo, "", {0, 50, 60, 12}, controlField<&Panel::mode>(), {.items = kModes}},
};

class LivePanel : public ::testing::Test {
protected:
    LivePanel() {
        panel.volume = 50;
        table.show(panel);
        table.storeChangesInto(panel, [this](const PanelRow& row) { changed.push_back(row.id); });
    }
    template <class Widget = QAbstractButton>
    Widget* at(int id) {
        return findControl<Widget>(&dialog, id);
    }
    QString valueShown() { return at<QLabel>(54)->text(); }

    QDialog dialog;
    ControlTable<Panel> table{&dialog, kPanelRows};
    Panel panel;
    std::vector<int> changed;
};

// Every click is in the record before the dialog hears of it, and each names its row.
TEST_F(LivePanel, StoresEachUserChangeAtOnceAndNamesItsRow) {
    std::vector<Panel> seen;
    table.storeChangesInto(panel, [&](const PanelRow& row) {
        changed.push_back(row.id);
        seen.push_back(panel);
    });
    at(50)->click();
    EXPECT_EQ(panel.effect, 1);
    at(51)->click();  // the partner box is unticked
    EXPECT_FALSE(at(50)->isChecked());
    EXPECT_EQ(panel.effect, 2);
    at(51)->click();  // none ticked
    EXPECT_EQ(panel.effect, 0);
    at(52)->click();  // unticked: the field is 1
    EXPECT_EQ(panel.dontKeep, 1);
    at(52)->click();
    EXPECT_EQ(panel.dontKeep, 0);
    at<QSlider>(53)->setValue(77);
    EXPECT_EQ(panel.volume, 77);
    EXPECT_EQ(valueShown(), "77%");
    auto* list = at<QComboBox>(55);
    list->setCurrentIndex(2);
    Q_EMIT list->activated(2);
    EXPECT_EQ(panel.device, 2);
    EXPECT_EQ(changed, (std::vector<int>{50, 51, 51, 52, 52, 53, 55}));
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0].effect, 1);
    EXPECT_EQ(seen[5].volume, 77);
}

// Showing tells the dialog of nothing; what it cannot show it shows as nothing chosen, except a
// slider, which takes the nearer end and stores it.
TEST_F(LivePanel, ShowsTheRecordWithoutCallingBack) {
    const struct {
        Panel record;
        std::vector<int> ticked;
        uint8_t volume;
        int deviceLine;
        int modeLine;
    } cases[] = {
        {{2, 0, 200, 1, 2}, {51, 52}, 100, 1, 2},
        {{1, 1, 3, 9, 7}, {50}, 10, 3, -1},  // device 9 shows "Use Cfg"; no mode 7
        {{5, 0, 10, 0, 0}, {52}, 10, 0, 0},  // an effect without a box ticks none
    };
    for (const auto& c : cases) {
        panel = c.record;
        table.show(panel);
        std::vector<int> ticked;
        for (int id : {50, 51, 52})
            if (at(id)->isChecked()) ticked.push_back(id);
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(panel.volume, c.volume);
        EXPECT_EQ(valueShown(), QString::number(c.volume) + "%");
        EXPECT_EQ(at<QComboBox>(55)->currentIndex(), c.deviceLine);
        EXPECT_EQ(at<QComboBox>(56)->currentIndex(), c.modeLine);
        // Reading back keeps a line the list could not show.
        Panel read = panel;
        table.read(read);
        EXPECT_EQ(read.mode, c.record.mode);
    }
    EXPECT_TRUE(changed.empty());
}

// New lines leave none chosen until the record is shown again, and the field keeps its value.
TEST_F(LivePanel, ReplacedLinesWaitForTheNextShow) {
    panel.mode = 1;
    table.show(panel);
    constexpr std::string_view kTwo[] = {"None", "Full"};
    table.setEntries(56, kTwo);
    auto* list = at<QComboBox>(56);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentIndex(), -1);
    table.read(panel);
    EXPECT_EQ(panel.mode, 1);
    table.show(panel);
    EXPECT_EQ(list->currentText(), "Full");
}

// Enter presses the default button whichever button has the focus.
TEST(ControlTable, EnterCanBeKeptForTheDefaultButton) {
    QDialog dialog;
    const ControlTable<Sample> table(&dialog, kRows);
    auto* ok = findControl<QPushButton>(&dialog, 1);
    EXPECT_TRUE(ok->autoDefault());
    pressDefaultOnEnter(&dialog);
    EXPECT_FALSE(ok->autoDefault());
}

}  // namespace
}  // namespace qvr
