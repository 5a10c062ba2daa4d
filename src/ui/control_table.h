#pragma once
// Dialogs described as tables. Each row names one control: its identifier, its kind, its text,
// its place in dialog units, the field of the dialog's record it edits and its choices. One
// ControlTable builds the rows in their order (which is also the tab order), shows a record in
// them and reads them back into it; the dialog keeps only what a table cannot say (pickers,
// rules, controls that depend on each other).
#include <QRect>
#include <QWidget>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/control_ids.h"

namespace qvr {

enum class ControlKind {
    label,     // static text
    group,     // a frame with a caption around other rows
    text,      // an edit box for a text field
    pathText,  // the same, read-only: the path changes only through its Browse button
    check,     // a check box: the field is 1 when ticked, else 0
    radio,     // one radio button of a field; the field's radios form one group
    slider,    // a horizontal slider over a number field
    combo,     // a drop-down list: the field holds the index of the chosen line
    button,    // a push button; the dialog connects it by its identifier
};

struct ControlChoices {
    int value = 0;    // radio: the field's value while this button is checked
    int minimum = 0;  // slider: its range
    int maximum = 0;  // slider: its range; text: the longest text accepted (0: no limit)
    std::span<const char* const> items = {};  // combo: its lines, in the order of their values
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
    int id = 0;  // 0: a control nothing refers to (a label or a frame)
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

// The widget of one row, placed on `dialog`; radios of the same `groupKey` are exclusive.
BuiltControl buildControl(QWidget* dialog, int id, ControlKind kind, const char* text, QRect units,
                          const ControlChoices& choices, const void* groupKey);
void showNumber(const BuiltControl& control, int value);
// The control's number; false when it holds none (an unchecked radio, a list without choice).
bool readNumber(const BuiltControl& control, int& value);
void showText(const BuiltControl& control, const std::string& text);
// The control's text; false when it is no edit box.
bool readText(const BuiltControl& control, std::string& text);

template <class Record>
class ControlTable {
public:
    // Builds every row on `dialog`, in the order given.
    ControlTable(QWidget* dialog, std::span<const ControlRow<Record>> rows) : rows_(rows) {
        controls_.reserve(rows.size());
        for (const ControlRow<Record>& row : rows)
            controls_.push_back(buildControl(dialog, row.id, row.kind, row.text, row.units,
                                             row.choices, row.field.key));
    }

    void show(const Record& record) const {
        for (size_t i = 0; i < rows_.size(); ++i) {
            const ControlField<Record>& field = rows_[i].field;
            if (field.text) showText(controls_[i], record.*field.text);
            if (field.number) showNumber(controls_[i], field.number(record));
        }
    }

    void read(Record& record) const {
        for (size_t i = 0; i < rows_.size(); ++i) {
            const ControlField<Record>& field = rows_[i].field;
            if (field.text) readText(controls_[i], record.*field.text);
            int value = 0;
            if (field.setNumber && readNumber(controls_[i], value)) field.setNumber(record, value);
        }
    }

private:
    std::span<const ControlRow<Record>> rows_;
    std::vector<BuiltControl> controls_;
};

}  // namespace qvr
