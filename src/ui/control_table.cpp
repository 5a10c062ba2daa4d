#include "ui/control_table.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVariant>

#include "ui/dialog_layout.h"

namespace qvr {
namespace {

constexpr char kGroupKeyProperty[] = "qvrFieldKey";

QString toText(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

// The radios of one field are exclusive among themselves only: a dialog places every control
// on itself, so the buttons' own exclusivity would join the radios of different fields.
QButtonGroup* radioGroup(QWidget* dialog, const void* key) {
    const QVariant wanted = QVariant::fromValue(reinterpret_cast<quintptr>(key));
    for (QButtonGroup* group : dialog->findChildren<QButtonGroup*>(Qt::FindDirectChildrenOnly))
        if (group->property(kGroupKeyProperty) == wanted) return group;
    auto* group = new QButtonGroup(dialog);
    group->setProperty(kGroupKeyProperty, wanted);
    return group;
}

template <class Widget, class... Args>
QWidget* place(QWidget* dialog, int id, QRect units, Args&&... args) {
    return id != 0 ? placeControl<Widget>(dialog, id, units, std::forward<Args>(args)...)
                   : placeControl<Widget>(dialog, units, std::forward<Args>(args)...);
}

}  // namespace

BuiltControl buildControl(QWidget* dialog, int id, ControlKind kind, const char* text, QRect units,
                          const ControlChoices& choices, const void* groupKey) {
    BuiltControl built{nullptr, kind, choices};
    switch (kind) {
        case ControlKind::label:
            built.widget = place<QLabel>(dialog, id, units, text);
            break;
        case ControlKind::group:
            built.widget = place<QGroupBox>(dialog, id, units, text);
            break;
        case ControlKind::text:
        case ControlKind::pathText: {
            auto* edit = static_cast<QLineEdit*>(place<QLineEdit>(dialog, id, units));
            edit->setReadOnly(kind == ControlKind::pathText);
            if (choices.maximum > 0) edit->setMaxLength(choices.maximum);
            built.widget = edit;
            break;
        }
        case ControlKind::check:
            built.widget = place<QCheckBox>(dialog, id, units, text);
            break;
        case ControlKind::radio: {
            auto* radio = static_cast<QRadioButton*>(place<QRadioButton>(dialog, id, units, text));
            radioGroup(dialog, groupKey)->addButton(radio);
            built.widget = radio;
            break;
        }
        case ControlKind::slider: {
            auto* slider = static_cast<QSlider*>(place<QSlider>(dialog, id, units, Qt::Horizontal));
            slider->setRange(choices.minimum, choices.maximum);
            built.widget = slider;
            break;
        }
        case ControlKind::combo: {
            auto* combo = static_cast<QComboBox*>(place<QComboBox>(dialog, id, units));
            for (const char* item : choices.items) combo->addItem(item);
            built.widget = combo;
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
            static_cast<QCheckBox*>(control.widget)->setChecked(value != 0);
            return;
        case ControlKind::radio:
            // Checking one radio of the group unchecks the others; a value that no radio stands
            // for leaves the group as it was.
            if (value == control.choices.value)
                static_cast<QRadioButton*>(control.widget)->setChecked(true);
            return;
        case ControlKind::slider:
            static_cast<QSlider*>(control.widget)->setValue(value);
            return;
        case ControlKind::combo:
            static_cast<QComboBox*>(control.widget)->setCurrentIndex(value);
            return;
        default:
            return;
    }
}

bool readNumber(const BuiltControl& control, int& value) {
    switch (control.kind) {
        case ControlKind::check:
            value = static_cast<QCheckBox*>(control.widget)->isChecked() ? 1 : 0;
            return true;
        case ControlKind::radio:
            if (!static_cast<QRadioButton*>(control.widget)->isChecked()) return false;
            value = control.choices.value;
            return true;
        case ControlKind::slider:
            value = static_cast<QSlider*>(control.widget)->value();
            return true;
        case ControlKind::combo:
            value = static_cast<QComboBox*>(control.widget)->currentIndex();
            return value >= 0;
        default:
            return false;
    }
}

void showText(const BuiltControl& control, const std::string& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control.widget)) edit->setText(toText(text));
}

bool readText(const BuiltControl& control, std::string& text) {
    const auto* edit = qobject_cast<const QLineEdit*>(control.widget);
    if (!edit) return false;
    text = edit->text().toLocal8Bit().toStdString();
    return true;
}

}  // namespace qvr
