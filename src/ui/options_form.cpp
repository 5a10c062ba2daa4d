/*
 * Builds a dialog's controls from a table of OptionControl rows and ties each one to a uint8_t
 * field of a GameOptions record through a pointer to member. The row helpers make the table
 * entries, and the constructor places one widget per row in table order. A click, activation or
 * slider move writes the field, then calls the change handler with the row. showRecord copies the
 * record back into the widgets, clearing the radio groups first. The handlers capture rows by
 * reference, so the table the span views must outlive the form, as must the record.
 */
#include "ui/options_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

#include "ui/control_ids.h"
#include "ui/dialog_layout.h"

namespace qvr {
namespace {

QString toText(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

// Rows with a negative id (frame and icon rows get -1) are placed without an id, so findControl
// cannot reach them later.
template <class Widget, class... Args>
Widget* place(QWidget* parent, const OptionControl& row, Args&&... args) {
    if (row.id < 0) return placeControl<Widget>(parent, row.units, std::forward<Args>(args)...);
    return placeControl<Widget>(parent, row.id, row.units, std::forward<Args>(args)...);
}

// Signals are blocked so that refilling emits nothing. The list ends with no current entry, and
// showRow picks one afterwards.
void fillList(QComboBox* list, std::span<const std::string_view> entries) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (std::string_view entry : entries) list->addItem(toText(entry));
    list->setCurrentIndex(-1);
}

}  // namespace

OptionControl frameRow(QRect units) { return {-1, OptionKind::frame, "", units}; }
OptionControl iconRow(IconId icon, QRect units) {
    OptionControl row{-1, OptionKind::icon, "", units};
    row.icon = icon;
    return row;
}
OptionControl labelRow(int id, const char* text, QRect units) {
    return {id, OptionKind::label, text, units};
}
// "X" is only the starting text; sliderMoved writes the position and suffix here.
OptionControl valueLabelRow(int id, QRect units) {
    return {id, OptionKind::valueLabel, "X", units};
}
OptionControl groupBoxRow(int id, const char* text, QRect units) {
    return {id, OptionKind::groupBox, text, units};
}
OptionControl buttonRow(int id, const char* text, QRect units) {
    return {id, OptionKind::button, text, units};
}
OptionControl checkRow(int id, const char* text, QRect units, OptionField field) {
    return {id, OptionKind::checkBox, text, units, field};
}
OptionControl invertedCheckRow(int id, const char* text, QRect units, OptionField field) {
    return {id, OptionKind::invertedCheckBox, text, units, field};
}
OptionControl choiceRow(int id, const char* text, QRect units, OptionField field, int value) {
    return {id, OptionKind::choiceBox, text, units, field, value};
}
OptionControl radioRow(int id, const char* text, QRect units, OptionField field, int value) {
    return {id, OptionKind::radio, text, units, field, value};
}
// The minimum travels in the row's value member, which build and showRow read as the slider's
// lower bound.
OptionControl sliderRow(int id, QRect units, OptionField field, int minimum, int maximum,
                        int valueLabel, const char* suffix) {
    return {id, OptionKind::slider, "", units, field, minimum, maximum, valueLabel, suffix};
}
// shownEntry maps a stored value to the entry to show; when it is null, the value itself is the
// entry index.
OptionControl listRow(int id, QRect units, OptionField field,
                      std::span<const std::string_view> entries, int (*shownEntry)(uint8_t)) {
    OptionControl row{id, OptionKind::list, "", units, field};
    row.entries = entries;
    row.shownEntry = shownEntry;
    return row;
}

OptionsForm::OptionsForm(QDialog* dialog, std::span<const OptionControl> table, GameOptions& record,
                         ChangeHandler changed)
    : dialog_(dialog), table_(table), record_(record), changed_(std::move(changed)) {
    for (const OptionControl& row : table_) build(row);
}

void OptionsForm::build(const OptionControl& row) {
    switch (row.kind) {
        case OptionKind::frame: {
            auto* frame = place<QFrame>(dialog_, row);
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            break;
        }
        case OptionKind::icon: {
            auto* icon = place<QLabel>(dialog_, row);
            icon->setPixmap(iconPixmap(row.icon, 28));
            icon->setAlignment(Qt::AlignCenter);
            break;
        }
        case OptionKind::label:
            place<QLabel>(dialog_, row, row.text);
            break;
        case OptionKind::valueLabel: {
            auto* value = place<QLabel>(dialog_, row, row.text);
            value->setAlignment(Qt::AlignCenter);
            value->setAutoFillBackground(true);
            QPalette green = value->palette();
            green.setColor(QPalette::WindowText, QColor(0, 225, 40));
            green.setColor(QPalette::Window, Qt::black);
            value->setPalette(green);
            break;
        }
        case OptionKind::groupBox:
            place<QGroupBox>(dialog_, row, row.text);
            break;
        case OptionKind::button:
            place<QPushButton>(dialog_, row, row.text)->setAutoDefault(false);
            break;
        case OptionKind::checkBox:
        case OptionKind::invertedCheckBox: {
            auto* box = place<QCheckBox>(dialog_, row, row.text);
            // The value stored when the box is ticked: a plain box stores 1 when ticked and 0 when
            // not; an inverted box stores 0 when ticked and 1 when not.
            const uint8_t ticked = row.kind == OptionKind::checkBox ? 1 : 0;
            // row refers into table_, hence the lifetime rule for the table.
            QObject::connect(box, &QCheckBox::clicked, dialog_, [this, &row, ticked](bool on) {
                record_.*row.field = on ? ticked : uint8_t(1 - ticked);
                changed_(row);
            });
            break;
        }
        case OptionKind::choiceBox: {
            auto* box = place<QCheckBox>(dialog_, row, row.text);
            QObject::connect(box, &QCheckBox::clicked, dialog_,
                             [this, &row](bool on) { choiceClicked(row, on); });
            break;
        }
        case OptionKind::radio: {
            auto* radio = place<QRadioButton>(dialog_, row, row.text);
            // Every radio row with the same field joins one QButtonGroup, found by a linear
            // search. The row's value is the button id.
            auto group = std::find_if(radioGroups_.begin(), radioGroups_.end(),
                                      [&row](const auto& g) { return g.first == row.field; });
            if (group == radioGroups_.end())
                group = radioGroups_.insert(group, {row.field, new QButtonGroup(dialog_)});
            group->second->addButton(radio, row.value);
            QObject::connect(radio, &QRadioButton::clicked, dialog_, [this, &row] {
                record_.*row.field = uint8_t(row.value);
                changed_(row);
            });
            break;
        }
        case OptionKind::slider: {
            auto* slider = place<QSlider>(dialog_, row, Qt::Horizontal);
            slider->setRange(row.value, row.maximum);
            // One step per page press, so paging moves the slider by a single value.
            slider->setPageStep(1);
            QObject::connect(slider, &QSlider::valueChanged, dialog_,
                             [this, &row](int position) { sliderMoved(row, position); });
            break;
        }
        case OptionKind::list: {
            auto* list = place<QComboBox>(dialog_, row);
            list->setMaxVisibleItems(34);
            fillList(list, row.entries);
            QObject::connect(list, &QComboBox::activated, dialog_, [this, &row](int position) {
                // The entry index is stored as it is; shownEntry is not used on the way back.
                record_.*row.field = uint8_t(position);
                changed_(row);
            });
            break;
        }
    }
}

// A slider stores its position whenever it is drawn at a new place, as the user moves it and as
// the record is shown.
void OptionsForm::sliderMoved(const OptionControl& row, int position) {
    // The label named by valueLabel follows the position, for example 7 with a suffix of " ms"
    // shows "7 ms".
    record_.*row.field = uint8_t(position);
    findControl<QLabel>(dialog_, row.valueLabel)->setText(QString::number(position) + row.suffix);
    changed_(row);
}

void OptionsForm::choiceClicked(const OptionControl& row, bool ticked) {
    // Choice boxes that share a field behave like radio buttons that also allow none. With two
    // boxes of values 1 and 2, ticking the second unticks the first and stores 2, and unticking it
    // stores 0. setChecked does not emit clicked, so the unticked boxes do not run this method
    // again.
    for (const OptionControl& other : table_)
        if (other.kind == OptionKind::choiceBox && other.field == row.field && other.id != row.id)
            findControl<QCheckBox>(dialog_, other.id)->setChecked(false);
    record_.*row.field = ticked ? uint8_t(row.value) : uint8_t(0);
    changed_(row);
}

void OptionsForm::showRecord() {
    // Radio groups first lose their selection, so a value without a button selects none.
    for (auto& [field, group] : radioGroups_) {
        // An exclusive group refuses to leave every button unchecked, so exclusivity is switched
        // off while clearing.
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons()) button->setChecked(false);
        group->setExclusive(true);
    }
    for (const OptionControl& row : table_) showRow(row);
}

void OptionsForm::showRow(const OptionControl& row) {
    // Rows without a field, such as labels, frames and buttons, have nothing to show.
    if (!row.field) return;
    const uint8_t value = record_.*row.field;
    switch (row.kind) {
        case OptionKind::checkBox:
            findControl<QCheckBox>(dialog_, row.id)->setChecked(value != 0);
            break;
        case OptionKind::invertedCheckBox:
            findControl<QCheckBox>(dialog_, row.id)->setChecked(value == 0);
            break;
        case OptionKind::choiceBox:
            findControl<QCheckBox>(dialog_, row.id)->setChecked(value == row.value);
            break;
        case OptionKind::radio:
            // Only the matching button is set; the others were cleared in showRecord.
            if (value == row.value) findControl<QRadioButton>(dialog_, row.id)->setChecked(true);
            break;
        case OptionKind::slider: {
            auto* slider = findControl<QSlider>(dialog_, row.id);
            {
                // Blocked so that setRange and setValue do not each call sliderMoved.
                const QSignalBlocker quiet(slider);
                slider->setRange(row.value, row.maximum);
                slider->setValue(value);
            }
            // setValue clamps to the range, so a stored value outside it is written back clamped.
            // With a range of 0 to 10 and a stored 15, the slider, the record and the label all
            // become 10. changed_ also runs here, during showRecord.
            sliderMoved(row, slider->value());
            break;
        }
        case OptionKind::list: {
            auto* list = findControl<QComboBox>(dialog_, row.id);
            const int shown = row.shownEntry ? row.shownEntry(value) : value;
            // An index past the last entry shows no entry instead of a wrong one.
            list->setCurrentIndex(shown < list->count() ? shown : -1);
            break;
        }
        default:
            break;
    }
}

// Replaces a list's entries and leaves none current, so the row must be shown again to select its
// value.
void OptionsForm::setEntries(int id, std::span<const std::string_view> entries) {
    fillList(findControl<QComboBox>(dialog_, id), entries);
}

void OptionsForm::setEntries(int id, const std::vector<std::string_view>& entries) {
    setEntries(id, std::span<const std::string_view>(entries));
}

// The first row with this id, or null when the table has none.
const OptionControl* OptionsForm::row(int id) const {
    for (const OptionControl& row : table_)
        if (row.id == id) return &row;
    return nullptr;
}

}  // namespace qvr
