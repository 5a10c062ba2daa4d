#pragma once
// The controls of an emulator options dialog built from one table: each row names a control,
// where it stands, and the GameOptions field it edits, so the table shows in one place which
// control edits which field. The form sets the controls from the record and stores every change
// into the record at once; the dialog hears of each change for its own rules.
#include <QDialog>
#include <QRect>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "model/game_options.h"
#include "ui/program_art.h"

class QButtonGroup;

namespace qvr {

using OptionField = uint8_t GameOptions::*;

enum class OptionKind {
    frame,             // a panel's border
    icon,              // a decorative icon
    label,             // fixed text
    valueLabel,        // shows a slider's position, green on black
    groupBox,          // frames a few controls under a title
    button,            // the dialog's own handler
    checkBox,          // the field is 1 while ticked, 0 while not
    invertedCheckBox,  // the field is 0 while ticked, 1 while not
    choiceBox,         // one of a few boxes sharing a field: ticked stores its value, else 0
    radio,             // one of a group of radio buttons sharing a field: stores its value
    slider,            // the field is the position, from `value` to `maximum`
    list,              // the field is the selected entry's position
};

struct OptionControl {
    int id;
    OptionKind kind;
    const char* text;
    QRect units;  // dialog units
    OptionField field = nullptr;
    int value = 0;            // choice box, radio: the field's value; slider: its minimum
    int maximum = 0;          // slider
    int valueLabel = 0;       // slider: the label showing its position
    const char* suffix = "";  // slider: written after the position
    std::span<const std::string_view> entries = {};  // list: its fixed entries
    int (*shownEntry)(uint8_t value) = nullptr;      // list: the entry shown for a value
    IconId icon = IconId::program;
};

// Rows of the tables, by kind.
OptionControl frameRow(QRect units);
OptionControl iconRow(IconId icon, QRect units);
OptionControl labelRow(int id, const char* text, QRect units);
OptionControl valueLabelRow(int id, QRect units);
OptionControl groupBoxRow(int id, const char* text, QRect units);
OptionControl buttonRow(int id, const char* text, QRect units);
OptionControl checkRow(int id, const char* text, QRect units, OptionField field);
OptionControl invertedCheckRow(int id, const char* text, QRect units, OptionField field);
OptionControl choiceRow(int id, const char* text, QRect units, OptionField field, int value);
OptionControl radioRow(int id, const char* text, QRect units, OptionField field, int value);
OptionControl sliderRow(int id, QRect units, OptionField field, int minimum, int maximum,
                        int valueLabel, const char* suffix = "");
OptionControl listRow(int id, QRect units, OptionField field,
                      std::span<const std::string_view> entries = {},
                      int (*shownEntry)(uint8_t) = nullptr);

class OptionsForm {
public:
    using ChangeHandler = std::function<void(const OptionControl&)>;

    // Creates the controls on `dialog`, in table order. `changed` runs after every change that
    // the user makes and after a slider has stored its position.
    OptionsForm(QDialog* dialog, std::span<const OptionControl> table, GameOptions& record,
                ChangeHandler changed);

    // Sets every control from the record: sliders take their ranges and positions (and store
    // them back, so a field outside its range takes the nearer end), boxes their ticks, lists
    // their selections (none for a value without an entry).
    void showRecord();
    // A list's entries replaced; the list shows no selection until the next showRecord.
    void setEntries(int id, std::span<const std::string_view> entries);
    void setEntries(int id, const std::vector<std::string_view>& entries);

    const OptionControl* row(int id) const;

private:
    void build(const OptionControl& row);
    void sliderMoved(const OptionControl& row, int position);
    void choiceClicked(const OptionControl& row, bool ticked);
    void showRow(const OptionControl& row);

    QDialog* dialog_;
    std::span<const OptionControl> table_;
    GameOptions& record_;
    ChangeHandler changed_;
    std::vector<std::pair<OptionField, QButtonGroup*>> radioGroups_;
};

}  // namespace qvr
