/*
 * Creates the Qt widget for each kind of table row and moves numbers and text between those
 * widgets and record fields. buildControl places a widget by kind and wires its user-driven signal
 * to the row's callback. For radios and choice boxes it also adds the widget to a button group
 * kept on the dialog, which is found again by the field's key. The show and read functions switch
 * on the stored kind and cast the widget to the type buildControl made for it. Showing a record
 * does not call back, because sliders and lists block their signals while being set, and edit
 * boxes and buttons report only edits and clicks, which changes made in code do not raise.
 */
#include "ui/control_table.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVariant>
#include <algorithm>

#include "ui/dialog_layout.h"

namespace qvr {
namespace {

// Dynamic property tagging a QButtonGroup with its field's key, so that rows of one field, built
// one after another, find the same group.
constexpr char kGroupKeyProperty[] = "qvrFieldKey";

QString toText(std::string_view bytes) {
    // The record holds text in the local 8-bit encoding; readText converts back with toLocal8Bit.
    return QString::fromLocal8Bit(bytes.data(), qsizetype(bytes.size()));
}

// The radios of one field are exclusive among themselves only: a dialog places every control
// on itself, so the buttons' own exclusivity would join the radios of different fields. The
// choice boxes of a field share a group that is not exclusive, as all of them may be unticked.
QButtonGroup* fieldGroup(QWidget* dialog, const void* key, bool exclusive) {
    // The key's address is compared as an integer; every row sharing a key reaches this loop, the
    // first creates the group and each later one finds it.
    const QVariant wanted = QVariant::fromValue(reinterpret_cast<quintptr>(key));
    for (QButtonGroup* group : dialog->findChildren<QButtonGroup*>(Qt::FindDirectChildrenOnly))
        if (group->property(kGroupKeyProperty) == wanted) return group;
    // Parented to the dialog, so it lives as long as the dialog and the next search of its direct
    // children sees it.
    auto* group = new QButtonGroup(dialog);
    group->setProperty(kGroupKeyProperty, wanted);
    // The exclusivity is fixed by the call that creates the group; a later call with the same key
    // gets the existing group whatever flag it passes.
    group->setExclusive(exclusive);
    return group;
}

template <class Widget, class... Args>
Widget* place(QWidget* dialog, int id, QRect units, Args&&... args) {
    // An id of 0 uses the placeControl overload that takes no identifier.
    return id != 0 ? placeControl<Widget>(dialog, id, units, std::forward<Args>(args)...)
                   : placeControl<Widget>(dialog, units, std::forward<Args>(args)...);
}

void showPosition(const QSlider* slider, const ControlChoices& choices) {
    // No label is linked while valueLabel is 0, and a linked label absent from the dialog's direct
    // children is skipped; e.g. a slider at 50 with suffix "%" writes "50%".
    if (choices.valueLabel == 0) return;
    if (auto* label = findControl<QLabel>(slider->parentWidget(), choices.valueLabel))
        label->setText(QString::number(slider->value()) + choices.suffix);
}

QWidget* buildValueLabel(QWidget* dialog, int id, QRect units, const char* text) {
    auto* label = place<QLabel>(dialog, id, units, text);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    // Green on black while its slider is in use; disabled, it looks as any disabled text does.
    QPalette green = label->palette();
    // Only the Active and Inactive groups are recoloured, so the Disabled group keeps the label's
    // inherited colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        green.setColor(group, QPalette::WindowText, QColor(0, 225, 40));
        green.setColor(group, QPalette::Window, Qt::black);
    }
    label->setPalette(green);
    return label;
}

QWidget* buildChoiceBox(QWidget* dialog, int id, QRect units, const char* text,
                        const void* groupKey, const std::function<void()>& userChanged) {
    auto* box = place<QCheckBox>(dialog, id, units, text);
    QButtonGroup* group = fieldGroup(dialog, groupKey, false);
    group->addButton(box);
    // clicked comes only from the user, after the box has toggled; the other boxes are then
    // unticked, so at most one stays ticked, and unticking the ticked one leaves none.
    QObject::connect(box, &QCheckBox::clicked, dialog, [box, group, userChanged] {
        for (QAbstractButton* other : group->buttons())
            if (other != box) other->setChecked(false);
        userChanged();
    });
    return box;
}

QWidget* buildSlider(QWidget* dialog, int id, QRect units, const ControlChoices& choices,
                     const std::function<void()>& userChanged) {
    auto* slider = place<QSlider>(dialog, id, units, Qt::Horizontal);
    slider->setRange(choices.minimum, choices.maximum);
    // Page Up and Page Down cross a range in about ten steps.
    const int range = choices.maximum - choices.minimum;
    // With no pageStep, a range of 0 to 100 gives (100 + 9) / 10 = 10 and 0 to 5 gives 14 / 10 =
    // 1; std::max keeps the step at least 1 when the range is empty.
    slider->setPageStep(choices.pageStep > 0 ? choices.pageStep : std::max(1, (range + 9) / 10));
    // valueChanged would also fire when showNumber sets the value, so showNumber blocks it and
    // calls showPosition itself; the lambda holds its own copy of choices.
    QObject::connect(slider, &QSlider::valueChanged, dialog, [slider, choices, userChanged] {
        showPosition(slider, choices);
        userChanged();
    });
    return slider;
}

}  // namespace

BuiltControl buildControl(QWidget* dialog, int id, ControlKind kind, const char* text, QRect units,
                          const ControlChoices& choices, const void* groupKey,
                          std::function<void()> userChanged) {
    // Starts with no widget; every listed kind sets one, and the choices are kept so that show and
    // read know the row's value, range and label.
    BuiltControl built{nullptr, kind, choices};
    switch (kind) {
        case ControlKind::label:
            built.widget = place<QLabel>(dialog, id, units, text);
            break;
        case ControlKind::valueLabel:
            built.widget = buildValueLabel(dialog, id, units, text);
            break;
        case ControlKind::frame: {
            auto* frame = place<QFrame>(dialog, id, units);
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            built.widget = frame;
            break;
        }
        case ControlKind::icon: {
            auto* icon = place<QLabel>(dialog, id, units);
            icon->setPixmap(iconPixmap(choices.icon, 28));
            icon->setAlignment(Qt::AlignCenter);
            built.widget = icon;
            break;
        }
        case ControlKind::group:
            built.widget = place<QGroupBox>(dialog, id, units, text);
            break;
        case ControlKind::text:
        case ControlKind::pathText: {
            auto* edit = place<QLineEdit>(dialog, id, units);
            // A pathText box is read-only, so textEdited never fires for it and its text changes
            // only through showText.
            edit->setReadOnly(kind == ControlKind::pathText);
            // A maximum of 0 leaves QLineEdit's own length limit in place.
            if (choices.maximum > 0) edit->setMaxLength(choices.maximum);
            QObject::connect(edit, &QLineEdit::textEdited, dialog, userChanged);
            built.widget = edit;
            break;
        }
        case ControlKind::check:
        case ControlKind::invertedCheck: {
            auto* box = place<QCheckBox>(dialog, id, units, text);
            QObject::connect(box, &QCheckBox::clicked, dialog, userChanged);
            built.widget = box;
            break;
        }
        case ControlKind::choice:
            built.widget = buildChoiceBox(dialog, id, units, text, groupKey, userChanged);
            break;
        case ControlKind::radio: {
            auto* radio = place<QRadioButton>(dialog, id, units, text);
            fieldGroup(dialog, groupKey, true)->addButton(radio);
            QObject::connect(radio, &QRadioButton::clicked, dialog, userChanged);
            built.widget = radio;
            break;
        }
        case ControlKind::slider:
            built.widget = buildSlider(dialog, id, units, choices, userChanged);
            break;
        case ControlKind::combo: {
            auto* combo = place<QComboBox>(dialog, id, units);
            combo->setMaxVisibleItems(34);  // the longest list, of video modes, without scrolling
            QObject::connect(combo, &QComboBox::activated, dialog, userChanged);
            built.widget = combo;
            // Filled after widget is set, since showItems finds the combo through it; the list
            // then shows no line chosen.
            showItems(built, choices.items);
            break;
        }
        case ControlKind::button:
            built.widget = place<QPushButton>(dialog, id, units, text);
            break;
    }
    return built;
}

void showNumber(const BuiltControl& control, int value) {
    switch (control.kind) {
        case ControlKind::check:
        case ControlKind::invertedCheck:
            static_cast<QCheckBox*>(control.widget)
                ->setChecked((value != 0) == (control.kind == ControlKind::check));
            return;
        case ControlKind::choice:
            // Each box of a field is shown on its own, ticked only when the field equals its
            // value, so the field's other boxes come out unticked.
            static_cast<QCheckBox*>(control.widget)->setChecked(value == control.choices.value);
            return;
        case ControlKind::radio: {
            // Checking one radio of the group unchecks the others; a value that no radio stands
            // for checks none of them.
            auto* radio = static_cast<QRadioButton*>(control.widget);
            if (value == control.choices.value) {
                radio->setChecked(true);
            } else if (radio->isChecked()) {
                // An exclusive group will not uncheck its checked button, so exclusivity is lifted
                // for the uncheck and restored at once.
                radio->group()->setExclusive(false);
                radio->setChecked(false);
                radio->group()->setExclusive(true);
            }
            return;
        }
        case ControlKind::slider: {
            // Shown, not moved by the user: the label follows, the record hears nothing.
            auto* slider = static_cast<QSlider*>(control.widget);
            {
                // The blocker keeps valueChanged from reaching the row's callback, which would
                // store into the live record and call the change handler.
                const QSignalBlocker quiet(slider);
                slider->setValue(value);
            }
            showPosition(slider, control.choices);
            return;
        }
        case ControlKind::combo: {
            auto* combo = static_cast<QComboBox*>(control.widget);
            // Without shownEntry the value is the line index; e.g. value 3 in a list of 3 lines is
            // past the end and shows no line.
            const int line = control.choices.shownEntry ? control.choices.shownEntry(value) : value;
            combo->setCurrentIndex(line < combo->count() ? line : -1);
            return;
        }
        default:
            return;
    }
}

bool readNumber(const BuiltControl& control, int& value) {
    switch (control.kind) {
        case ControlKind::check:
        case ControlKind::invertedCheck:
            // 1 for a ticked check or an unticked inverted check, else 0.
            value = static_cast<QCheckBox*>(control.widget)->isChecked() ==
                            (control.kind == ControlKind::check)
                        ? 1
                        : 0;
            return true;
        case ControlKind::choice: {
            // An unticked box speaks for the field only while none of its partners is ticked.
            auto* box = static_cast<QCheckBox*>(control.widget);
            if (box->isChecked()) {
                value = control.choices.value;
                return true;
            }
            // Checking the partners keeps an unticked box from overwriting the ticked box's value
            // with 0, whichever of them the table reads last.
            for (const QAbstractButton* other : box->group()->buttons())
                if (other->isChecked()) return false;
            value = 0;
            return true;
        }
        case ControlKind::radio:
            // Only the checked radio writes the field; with none checked the field keeps its
            // previous value.
            if (!static_cast<QRadioButton*>(control.widget)->isChecked()) return false;
            value = control.choices.value;
            return true;
        case ControlKind::slider:
            value = static_cast<QSlider*>(control.widget)->value();
            return true;
        case ControlKind::combo:
            value = static_cast<QComboBox*>(control.widget)->currentIndex();
            // No chosen line (-1) writes nothing, so the field keeps its value.
            return value >= 0;
        default:
            return false;
    }
}

// A stored text longer than the box takes (an older qvr.cfg, or one edited by hand) is shown
// whole rather than cut: the box would otherwise hand the cut text back when the dialog closes.
void showText(const BuiltControl& control, const std::string& text) {
    auto* edit = qobject_cast<QLineEdit*>(control.widget);
    if (!edit) return;
    const QString shown = toText(text);
    // The limit only grows here; e.g. a 40-character text in a box limited to 32 raises that box's
    // limit to 40.
    if (shown.size() > edit->maxLength()) edit->setMaxLength(int(shown.size()));
    edit->setText(shown);
}

bool readText(const BuiltControl& control, std::string& text) {
    const auto* edit = qobject_cast<const QLineEdit*>(control.widget);
    if (!edit) return false;
    // Converts back to the same local 8-bit encoding showText read from.
    text = edit->text().toLocal8Bit().toStdString();
    return true;
}

void showItems(const BuiltControl& control, std::span<const std::string_view> items) {
    auto* combo = qobject_cast<QComboBox*>(control.widget);
    if (!combo) return;
    // clear and addItem move the current index; the blocker keeps those moves from emitting
    // signals.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (std::string_view item : items) combo->addItem(toText(item));
    // No line is chosen until showNumber sets one, so reading before then leaves the field
    // unchanged.
    combo->setCurrentIndex(-1);
}

void pressDefaultOnEnter(QWidget* dialog) {
    // findChildren also searches grandchildren, so buttons inside groups lose auto-default too.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) button->setAutoDefault(false);
}

}  // namespace qvr
