#pragma once
// Dialogs described as tables. Each row names one control: its identifier, its kind, its text,
// its place in dialog units, the field of the dialog's record it edits and its choices. One
// ControlTable builds the rows in their order (which is also the tab order), shows a record in
// them and reads them back into it; the dialog keeps only what a table cannot say (pickers,
// rules, controls that depend on each other). A dialog whose rules follow every click lets the
// table store each change the user makes into its record at once and tell it which row changed.
#include <QRect>
#include <QWidget>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ui/control_ids.h"
#include "ui/program_art.h"

namespace qvr {

enum class ControlKind {
    label,          // static text
    valueLabel,     // a slider's position, green on black
    frame,          // a sunken border around a panel
    icon,           // a picture
    group,          // a frame with a caption around other rows
    text,           // an edit box for a text field
    pathText,       // the same, read-only: the path changes only through its Browse button
    check,          // a check box: the field is 1 when ticked, else 0
    invertedCheck,  // a check box: the field is 0 when ticked, else 1
    choice,         // one of a field's check boxes, of which ticking one unticks the others: the
                    // field is the ticked box's value, 0 while none is ticked
    radio,          // one radio button of a field; the field's radios form one group
    slider,         // a horizontal slider over a number field
    combo,          // a drop-down list: the field holds the index of the chosen line
    button,         // a push button; the dialog connects it by its identifier
};

struct ControlChoices {
    int value = 0;            // radio, choice: the field's value while this control is checked
    int minimum = 0;          // slider: its range
    int maximum = 0;          // slider: its range; text: the longest text accepted (0: no limit)
    int pageStep = 0;         // slider: how far Page Up/Down and a click beside the handle move it
                              // (0: a tenth of its range, at least 1)
    int valueLabel = 0;       // slider: the valueLabel row that shows its position
    const char* suffix = "";  // slider: written after the position in its value label
    std::span<const std::string_view> items = {};  // combo: its lines, in the order of their values
    int (*shownEntry)(int value) = nullptr;        // combo: the line shown for a value, if not it
    IconId icon = IconId::program;                 // icon: the picture
};

// The field of `Record` a row edits, made by controlField<&Record::member>(): a text
// (std::string) or a number (any integer or enumeration member).
template <class Record>
struct ControlField {
    const void* key = nullptr;  // the same for every row of one field
    std::string Record::*text = nullptr;
    int (*number)(const Record&) = nullptr;
    void (*setNumber)(Record&, int) = nullptr;
};

namespace control_table_detail {
template <auto Member>
inline constexpr char kFieldKey = 0;

template <class T>
struct MemberOf;
template <class Record, class Value>
struct MemberOf<Value Record::*> {
    using RecordType = Record;
    using ValueType = Value;
};
}  // namespace control_table_detail

template <auto Member>
constexpr auto controlField() {
    using Traits = control_table_detail::MemberOf<decltype(Member)>;
    using Record = typename Traits::RecordType;
    using Value = typename Traits::ValueType;
    ControlField<Record> field;
    field.key = &control_table_detail::kFieldKey<Member>;
    if constexpr (std::is_same_v<Value, std::string>) {
        field.text = Member;
    } else {
        field.number = [](const Record& record) { return int(record.*Member); };
        field.setNumber = [](Record& record, int value) { record.*Member = Value(value); };
    }
    return field;
}

template <class Record>
struct ControlRow {
    int id = 0;  // 0: a control nothing refers to (a label, a frame, an icon)
    ControlKind kind = ControlKind::label;
    const char* text = "";
    QRect units;  // x, y, width, height in dialog units
    ControlField<Record> field = {};
    ControlChoices choices = {};
};

// What the table's routine needs of a row, whatever its record.
struct BuiltControl {
    QWidget* widget = nullptr;
    ControlKind kind = ControlKind::label;
    ControlChoices choices;
};

// The widget of one row, placed on `dialog`; the radios and the choice boxes of the same
// `groupKey` belong together. `userChanged` runs after each change the user makes to it.
BuiltControl buildControl(QWidget* dialog, int id, ControlKind kind, const char* text, QRect units,
                          const ControlChoices& choices, const void* groupKey,
                          std::function<void()> userChanged);
void showNumber(const BuiltControl& control, int value);
// The control's number; false when it holds none (an unchecked radio, a list without choice).
bool readNumber(const BuiltControl& control, int& value);
void showText(const BuiltControl& control, const std::string& text);
// The control's text; false when it is no edit box.
bool readText(const BuiltControl& control, std::string& text);
// A list's lines replaced; it shows none chosen until a number is shown in it.
void showItems(const BuiltControl& control, std::span<const std::string_view> items);

// Enter presses the dialog's default button whichever of its push buttons has the focus, where
// it would otherwise press the focused one.
void pressDefaultOnEnter(QWidget* dialog);

template <class Record>
class ControlTable {
public:
    using ChangeHandler = std::function<void(const ControlRow<Record>&)>;

    // Builds every row on `dialog`, in the order given.
    ControlTable(QWidget* dialog, std::span<const ControlRow<Record>> rows) : rows_(rows) {
        controls_.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const ControlRow<Record>& row = rows[i];
            controls_.push_back(buildControl(dialog, row.id, row.kind, row.text, row.units,
                                             row.choices, row.field.key,
                                             [this, i] { userChanged(i); }));
        }
    }
    // The controls call back into the table that built them.
    ControlTable(const ControlTable&) = delete;
    ControlTable& operator=(const ControlTable&) = delete;

    // From now on each change the user makes is stored into `record` at once; `changed` then
    // hears of the row, for the dialog's own rules.
    void storeChangesInto(Record& record, ChangeHandler changed) {
        live_ = &record;
        changed_ = std::move(changed);
    }

    // Sets every control from the record. A slider keeps its position within its range and its
    // field takes that position, so a value outside the range becomes the nearer end.
    void show(Record& record) const {
        for (size_t i = 0; i < rows_.size(); ++i) {
            const ControlField<Record>& field = rows_[i].field;
            if (field.text) showText(controls_[i], record.*field.text);
            if (field.number) showNumber(controls_[i], field.number(record));
            if (rows_[i].kind == ControlKind::slider) readRow(i, record);
        }
    }

    void read(Record& record) const {
        for (size_t i = 0; i < rows_.size(); ++i) readRow(i, record);
    }

    // The lines of the list `id`, replaced.
    void setEntries(int id, std::span<const std::string_view> entries) const {
        for (size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].id == id) showItems(controls_[i], entries);
    }

    const ControlRow<Record>* row(int id) const {
        for (const ControlRow<Record>& row : rows_)
            if (row.id == id) return &row;
        return nullptr;
    }

private:
    void readRow(size_t i, Record& record) const {
        const ControlField<Record>& field = rows_[i].field;
        if (field.text) readText(controls_[i], record.*field.text);
        int value = 0;
        if (field.setNumber && readNumber(controls_[i], value)) field.setNumber(record, value);
    }

    void userChanged(size_t i) {
        if (!live_) return;
        readRow(i, *live_);
        if (changed_) changed_(rows_[i]);
    }

    std::span<const ControlRow<Record>> rows_;
    std::vector<BuiltControl> controls_;
    Record* live_ = nullptr;
    ChangeHandler changed_;
};

}  // namespace qvr
