/*
 * Builds and runs the colour preferences dialog. The constructor lays out the controls in dialog
 * units, checks the background side and Games List, and loads that component's colours into the
 * working pair foreground_ and background_. The sliders edit whichever of the pair the side
 * buttons select. The pair goes back into the dialog's scheme copy only when another component is
 * chosen, on Invert or Paste, and at OK.
 */
#include "ui/colour_dlg.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>

#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui/program_art.h"
#include "ui/widget_colours.h"

namespace qvr {
namespace {

using namespace colour_ids;

// The component's enum value is also the button's id in components_, so a click converts straight
// back into a ColourComponent.
struct ComponentChoice {
    int id;
    ColourComponent component;
    const char* text;
};

// The component radio buttons in the dialog's order, which is not the components' own.
constexpr ComponentChoice kComponentChoices[] = {
    {kGamesList, ColourComponent::GamesList, "Games List"},
    {kStats, ColourComponent::Stats, "Stats"},
    {kStatsLegend, ColourComponent::StatsLegend, "Stats Legend"},
    {kToolTips, ColourComponent::ToolTips, "ToolTips"},
    {kTotalRoms, ColourComponent::TotalRoms, "Total Roms"},
    {kLibSize, ColourComponent::LibSize, "Lib Size"},
    {kTotalRomsCaption, ColourComponent::TotalRomsCaption, "Total Roms Caption"},
    {kLibSizeCaption, ColourComponent::LibSizeCaption, "Lib Size Caption"},
    {kProgressCaption, ColourComponent::ProgressCaption, "Progress Caption"},
};

// The entry's index in kChannelControls is the channel number that channelOf takes: 0 red, 1
// green, 2 blue.
struct Channel {
    int slider;
    int value;
    const char* label;
    QColor text;  // the value box's own colours
    QColor back;
};

constexpr int kChannels = 3;
const Channel kChannelControls[kChannels] = {
    {kRed, kRedValue, "R", QColor(255, 0, 0), QColor(100, 0, 0)},
    {kGreen, kGreenValue, "G", QColor(0, 200, 0), QColor(0, 100, 0)},
    {kBlue, kBlueValue, "B", QColor(0, 120, 255), QColor(0, 0, 100)},
};

// Returns a reference, so callers write through it into foreground_ or background_; any index
// other than 0 or 1 gives blue.
uint8_t& channelOf(Rgb& colour, int channel) {
    return channel == 0 ? colour.red : channel == 1 ? colour.green : colour.blue;
}

}  // namespace

CColourDlg::CColourDlg(const ColourScheme& scheme, QWidget* parent)
    : QDialog(parent), scheme_(scheme) {
    setWindowTitle("QVR Colour Preferences");
    setFont(dialogFont());
    setFixedSize(dialogUnitsX(270), dialogUnitsY(190));
    buildControls();

    // The whole text is selected so the centring reaches every line; moving the cursor to the
    // start then drops the selection.
    preview_->setPlainText("SOME\ntest\nText\n12345");
    preview_->selectAll();
    preview_->setAlignment(Qt::AlignHCenter);
    preview_->moveCursor(QTextCursor::Start);
    // Checking buttons from code emits no idClicked, so the component is loaded and shown
    // explicitly below.
    findControl<QRadioButton>(this, kBackground)->setChecked(true);
    findControl<QRadioButton>(this, kGamesList)->setChecked(true);
    loadComponent(ColourComponent::GamesList);
    refresh();
    // A slider that refresh leaves at 0 emits no valueChanged, so its label would keep its "X";
    // each label is set here from its slider.
    for (int channel = 0; channel < kChannels; ++channel)
        showValue(channel, sliders_[size_t(channel)]->value());
}

void CColourDlg::buildControls() {
    preview_ = placeControl<QTextEdit>(this, kPreview, QRect(7, 7, 90, 44));
    preview_->setReadOnly(true);
    preview_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    preview_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placeControl<QLabel>(this, QRect(104, 9, 21, 20))->setPixmap(iconPixmap(IconId::colours, 32));

    // The button ids are Side values, so checkedId converts straight to a Side.
    sides_ = new QButtonGroup(this);
    sides_->addButton(
        placeControl<QRadioButton>(this, kBackground, QRect(132, 12, 62, 10), "Background"),
        int(Side::background));
    sides_->addButton(
        placeControl<QRadioButton>(this, kForeground, QRect(132, 26, 62, 10), "Foreground"),
        int(Side::foreground));
    // onSide ignores the id: refresh reads the checked button itself.
    connect(sides_, &QButtonGroup::idClicked, this, &CColourDlg::onSide);

    for (int channel = 0; channel < kChannels; ++channel) {
        const Channel& c = kChannelControls[channel];
        // Rows are 18 dialog units apart: red at y 58, green at 76, blue at 94.
        const int y = 58 + 18 * channel;
        placeControl<QLabel>(this, QRect(7, y + 2, 8, 10), c.label);
        QSlider* slider =
            placeControl<QSlider>(this, c.slider, QRect(16, y, 150, 15), Qt::Horizontal);
        // The range matches uint8_t, so onSlider's narrowing loses nothing.
        slider->setRange(0, 255);
        QLabel* value = placeControl<QLabel>(this, c.value, QRect(170, y + 1, 26, 12), "X");
        value->setAlignment(Qt::AlignCenter);
        value->setFrameStyle(QFrame::Box | QFrame::Plain);
        colourWidget(value, c.text, c.back);
        sliders_[size_t(channel)] = slider;
        values_[size_t(channel)] = value;
        // The channel is captured by value, so each slider's handler keeps its own index.
        connect(slider, &QSlider::valueChanged, this,
                [this, channel](int position) { onSlider(channel, position); });
    }
    buildComponentChoice();
    buildButtons();
}

void CColourDlg::buildComponentChoice() {
    placeControl<QGroupBox>(this, QRect(7, 114, 256, 50), "Dialog Component");
    components_ = new QButtonGroup(this);
    for (int i = 0; i < 9; ++i) {
        const ComponentChoice& choice = kComponentChoices[i];
        // Three columns of three, filled top to bottom: i = 4 is column 1, row 1, at x 97, y 137.
        const QRect units(14 + 83 * (i / 3), 125 + 12 * (i % 3), 80, 10);
        components_->addButton(placeControl<QRadioButton>(this, choice.id, units, choice.text),
                               int(choice.component));
    }
    connect(components_, &QButtonGroup::idClicked, this,
            [this](int component) { onComponent(ColourComponent(component)); });
}

void CColourDlg::buildButtons() {
    const std::pair<int, const char*> column[] = {{kAllAsCurrent, "All as current"},
                                                  {kInvert, "Invert"},
                                                  {kCopy, "Copy"},
                                                  {kPaste, "Paste"},
                                                  {kBrightnessUp, "Brightness up"},
                                                  {kBrightnessDown, "Brightness down"}};
    for (int i = 0; i < 6; ++i)
        placeControl<QPushButton>(this, column[i].first, QRect(204, 7 + 17 * i, 59, 14),
                                  column[i].second);
    // Handlers are matched to the buttons placed above by control id.
    const std::pair<int, std::function<void()>> handlers[] = {
        {kAllAsCurrent, [this] { onAllAsCurrent(); }},
        {kInvert, [this] { onInvert(); }},
        {kCopy, [this] { onCopy(); }},
        {kPaste, [this] { onPaste(); }},
        {kBrightnessUp, [this] { onBrightness(5); }},
        {kBrightnessDown, [this] { onBrightness(-5); }},
    };
    for (const auto& [id, handler] : handlers)
        connect(findControl<QPushButton>(this, id), &QPushButton::clicked, this, handler);

    auto* ok = placeControl<QPushButton>(this, kOk, QRect(150, 170, 52, 14), "OK");
    ok->setDefault(true);
    auto* cancel = placeControl<QPushButton>(this, kCancel, QRect(210, 170, 53, 14), "Cancel");
    connect(ok, &QPushButton::clicked, this, &CColourDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CColourDlg::reject);
}

void CColourDlg::storeCurrent() {
    // Writes under component_, so it must run before component_ changes to another component.
    scheme_.setForeground(component_, foreground_);
    scheme_.setBackground(component_, background_);
}

void CColourDlg::loadComponent(ColourComponent component) {
    foreground_ = scheme_.foreground(component);
    background_ = scheme_.background(component);
}

// The sliders show the selected side; every slider move lands in that side at once.
void CColourDlg::refresh() {
    // side_ must change before the sliders move: each setValue that moves a slider calls onSlider,
    // which writes into selected(); with the old side, the new side's values would land in the
    // other colour.
    side_ = Side(sides_->checkedId());
    Rgb shown = selected();
    for (int channel = 0; channel < kChannels; ++channel)
        sliders_[size_t(channel)]->setValue(channelOf(shown, channel));
    recolourPreview();
}

void CColourDlg::showValue(int channel, int value) { values_[size_t(channel)]->setNum(value); }

void CColourDlg::recolourPreview() {
    colourWidget(preview_, toColor(foreground_), toColor(background_));
}

void CColourDlg::onSlider(int channel, int position) {
    channelOf(selected(), channel) = uint8_t(position);
    showValue(channel, position);
    recolourPreview();
}

// The pair is stored under the old component_ before the new one is loaded; component_ is updated
// last so storeCurrent still names the old component.
void CColourDlg::onComponent(ColourComponent component) {
    storeCurrent();
    loadComponent(component);
    refresh();
    component_ = component;
}

void CColourDlg::onSide() { refresh(); }

void CColourDlg::onAllAsCurrent() {
    // Components are numbered 1 through kComponents here; the working pair itself is unchanged, so
    // the view stays as it is.
    for (int c = 1; c <= ColourScheme::kComponents; ++c) {
        scheme_.setForeground(ColourComponent(c), foreground_);
        scheme_.setBackground(ColourComponent(c), background_);
    }
}

void CColourDlg::onInvert() {
    std::swap(foreground_, background_);
    // Stored at once, then refresh shows the selected side's new values.
    storeCurrent();
    refresh();
}

// The copy lives only in this dialog; Paste does nothing before a Copy.
void CColourDlg::onCopy() { clipboard_ = std::make_pair(foreground_, background_); }

void CColourDlg::onPaste() {
    if (!clipboard_) return;
    std::tie(foreground_, background_) = *clipboard_;
    storeCurrent();
    refresh();
}

// Each value of the selected side moves by the step, within 0 to 255.
void CColourDlg::onBrightness(int step) {
    Rgb& colour = selected();
    for (int channel = 0; channel < kChannels; ++channel) {
        uint8_t& value = channelOf(colour, channel);
        // Clamped as int before narrowing: 253 + 5 gives 255, not a wrapped 2; 3 - 5 gives 0.
        value = uint8_t(std::clamp(int(value) + step, 0, 255));
    }
    // Moving the sliders updates the labels and preview through onSlider; the scheme copy takes
    // the change only at OK or a component switch.
    refresh();
}

void CColourDlg::accept() {
    // The component shown at OK is stored first, so scheme() includes it; reject skips this, and
    // the caller ignores the copy then.
    storeCurrent();
    QDialog::accept();
}

}  // namespace qvr
