// The main window's controls: their layout, routing, tooltips, colours and painting.
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolTip>
#include <functional>

#include "report/rom_report.h"
#include "ui/control_ids.h"
#include "ui/dialog_layout.h"
#include "ui/find_field.h"
#include "ui/game_list_box.h"
#include "ui/info_panel.h"
#include "ui/main_dlg.h"
#include "ui/main_window_layout.h"
#include "ui/widget_colours.h"

namespace qvr {
namespace {

using namespace main_ids;

// The kind of widget makeControl builds for a template entry; the two button kinds build the same
// QPushButton and differ only in the entry's hidden flag.
enum class Kind {
    greyFrame,
    picture,
    panelButton,
    checkBox,
    gameList,
    hiddenButton,
    infoPanel,
    rightStatic,
    centredEdit,
    centredStatic,
    progressBar,
};

// One row of the dialog template: the control id that findControl looks up, its kind, its caption,
// its rectangle in dialog units (not pixels) and whether buildControls hides it right after
// creating it.
struct ControlLayout {
    int id;
    Kind kind;
    QString text;
    QRect units;
    bool hidden = false;
};

// The legend text comes in as local 8-bit with CRLF line ends; each CRLF becomes one LF so the
// label breaks once per line.
QString legendText() { return QString::fromLocal8Bit(panelLegendText()).replace("\r\n", "\n"); }

// Dialog 102 in its template order.
std::vector<ControlLayout> mainWindowControls() {
    // The list is rebuilt on every call, legend text included. Order matters: buildControls
    // creates the widgets in this order, and a later sibling stacks above an earlier one, so the
    // background frame lies under everything and the hidden progress bar and captions sit above
    // the game list and preview they overlap.
    return {
        {kBackground, Kind::greyFrame, "", {0, 0, 425, 284}},
        {kLogo, Kind::picture, "", {45, 219, 15, 13}},
        {kEmulatorGeneral, Kind::panelButton, "ZSnes Cfg\n(General)", {243, 80, 52, 22}},
        {kEmulatorThisGame, Kind::panelButton, "ZSnes Cfg\n(This Game)", {297, 80, 52, 22}},
        {kFrontendCfg, Kind::panelButton, "Frontend Cfg", {351, 80, 52, 22}},
        {kScan, Kind::panelButton, "Scan", {243, 104, 52, 22}},
        {kColours, Kind::panelButton, "Colours", {297, 104, 52, 22}},
        {kSkins, Kind::panelButton, "Skins", {351, 104, 52, 22}},
        {kCompress, Kind::panelButton, "Compress", {243, 128, 52, 22}},
        {kRandomGame, Kind::panelButton, "?", {297, 128, 25, 22}},
        {kFlip, Kind::panelButton, "<-->", {324, 128, 25, 22}},
        {kRomReport, Kind::panelButton, "ROM report", {351, 128, 52, 22}},
        {kShowPanel, Kind::checkBox, "", {414, 3, 8, 8}},
        {kGameList, Kind::gameList, "", {13, 174, 177, 97}},
        {kLaunch, Kind::hiddenButton, "Launch", {47, 115, 50, 14}, true},
        {kExit, Kind::hiddenButton, "Exit", {48, 92, 50, 14}, true},
        {kInfoValues, Kind::infoPanel, "", {282, 166, 130, 105}},
        {kInfoLegend, Kind::rightStatic, legendText(), {236, 166, 45, 105}},
        {kLibrarySize, Kind::centredEdit, "", {236, 27, 176, 14}},
        {kLibrarySizeCaption, Kind::centredStatic, "Total Library Size", {292, 12, 64, 14}},
        {kRomCount, Kind::centredEdit, "", {304, 61, 37, 14}},
        {kRomCountCaption, Kind::centredStatic, "Total Number of ROMS", {281, 46, 84, 14}},
        {kPreview, Kind::picture, "", {13, 12, 177, 141}},
        {kProgress, Kind::progressBar, "", {23, 222, 157, 14}, true},
        {kScanningCaption,
         Kind::centredStatic,
         "Scanning... Please Wait...",
         {52, 200, 95, 14},
         true},
        {kCompressingCaption,
         Kind::centredStatic,
         "Compressing... Please Wait...",
         {47, 200, 105, 14},
         true},
    };
}

}  // namespace

// Gives a control's pixel rectangle from the template alone, with no window built, by scanning the
// list for the id; for example kPreview yields dialogUnitRect(13, 12, 177, 141). An id not in the
// template gives an empty QRect.
QRect mainWindowControlRect(int id) {
    for (const ControlLayout& entry : mainWindowControls())
        if (entry.id == id)
            return dialogUnitRect(entry.units.x(), entry.units.y(), entry.units.width(),
                                  entry.units.height());
    return {};
}

namespace {

// Creates the child widget for an entry, placed at its dialog-unit rectangle and tagged with its
// id. The return after the switch is reached only for a value outside the listed kinds.
QWidget* makeControl(QWidget* parent, const ControlLayout& entry) {
    switch (entry.kind) {
        case Kind::greyFrame: {
            auto* frame = placeControl<QFrame>(parent, entry.id, entry.units);
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            QPalette grey = frame->palette();
            grey.setColor(QPalette::WindowText, Qt::gray);
            frame->setPalette(grey);
            // Mouse events fall through the frame to the window itself, whose mouse handlers then
            // see them.
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);  // the window's surface
            return frame;
        }
        // Picture frames stay empty; paintEvent and the preview read their geometry to know where
        // to draw.
        case Kind::picture: {
            auto* picture = placeControl<QFrame>(parent, entry.id, entry.units);
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);  // the window paints it
            return picture;
        }
        case Kind::panelButton:
        case Kind::hiddenButton:
            return placeControl<QPushButton>(parent, entry.id, entry.units, entry.text);
        case Kind::checkBox:
            return placeControl<QCheckBox>(parent, entry.id, entry.units);
        case Kind::gameList:
            return placeControl<GameListBox>(parent, entry.id, entry.units);
        case Kind::infoPanel:
            return placeControl<InfoPanel>(parent, entry.id, entry.units);
        case Kind::rightStatic:
        case Kind::centredStatic: {
            auto* label = placeControl<QLabel>(parent, entry.id, entry.units, entry.text);
            // The right-aligned legend lines up against the values panel to its right; the other
            // labels are centred.
            const Qt::Alignment across =
                entry.kind == Kind::rightStatic ? Qt::AlignRight : Qt::AlignHCenter;
            label->setAlignment(across | Qt::AlignTop);
            return label;
        }
        case Kind::centredEdit: {
            auto* edit = placeControl<QLineEdit>(parent, entry.id, entry.units);
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);  // a figure to read, not a place to type
            edit->setAlignment(Qt::AlignCenter);
            return edit;
        }
        case Kind::progressBar: {
            auto* bar = placeControl<QProgressBar>(parent, entry.id, entry.units);
            // The bar shows no percentage text.
            bar->setTextVisible(false);
            return bar;
        }
    }
    return nullptr;
}

// Pairs a control id with the colour-scheme component whose foreground and background it takes.
struct ColouredControl {
    int id;
    ColourComponent component;
};

// Both progress captions share ProgressCaption, so these nine entries use eight components.
constexpr ColouredControl kColouredControls[] = {
    {kGameList, ColourComponent::GamesList},
    {kInfoValues, ColourComponent::Stats},
    {kInfoLegend, ColourComponent::StatsLegend},
    {kLibrarySize, ColourComponent::LibSize},
    {kLibrarySizeCaption, ColourComponent::LibSizeCaption},
    {kRomCount, ColourComponent::TotalRoms},
    {kRomCountCaption, ColourComponent::TotalRomsCaption},
    {kScanningCaption, ColourComponent::ProgressCaption},
    {kCompressingCaption, ColourComponent::ProgressCaption},
};

}  // namespace

// Must run before anything that looks controls up by id; the constructor calls it before
// routeControls, the preview's geometry lookup and the tool setup.
void CMainDlg::buildControls() {
    for (const ControlLayout& entry : mainWindowControls()) {
        QWidget* widget = makeControl(this, entry);
        if (entry.hidden) widget->hide();
    }
    gameList_ = findControl<GameListBox>(this, kGameList);
    gameList_->showWholeRowsOnly();
    // The hidden Launch button is the dialog's default button.
    findControl<QPushButton>(this, kLaunch)->setDefault(true);
    // Tab goes from the list to the panel's check box, then through the buttons row by row.
    QWidget* previous = gameList_;
    for (int id : {kShowPanel, kEmulatorGeneral, kEmulatorThisGame, kFrontendCfg, kScan, kColours,
                   kSkins, kCompress, kRandomGame, kFlip, kRomReport}) {
        // Each call puts the current control right after the previous one, giving list, check box,
        // then each button in turn.
        setTabOrder(previous, control(id));
        previous = control(id);
    }

    // The legend's lines sit beside the values' lines.
    auto* values = findControl<InfoPanel>(this, kInfoValues);
    const int top = values->frameWidth() + int(values->document()->documentMargin());
    findControl<QLabel>(this, kInfoLegend)->setContentsMargins(0, top, 0, 0);
}

QWidget* CMainDlg::control(int id) const { return findControl(this, id); }

// Every button leads to its handler; afterwards the keyboard focus is back on the game list.
void CMainDlg::routeControls() {
    // Button ids and their handlers; Launch, Exit and the check box are wired separately below
    // because they do not hand the focus back to the list afterwards.
    const std::pair<int, std::function<void()>> buttons[] = {
        {kEmulatorGeneral, [this] { onEmulatorSettings(false); }},
        {kEmulatorThisGame, [this] { onEmulatorSettings(true); }},
        {kFrontendCfg, [this] { runFrontendConfiguration(); }},
        {kScan, [this] { onScan(); }},
        {kColours, [this] { onColours(); }},
        {kSkins, [this] { onSkins(); }},
        {kCompress, [this] { onCompress(); }},
        {kRandomGame, [this] { onRandomGame(); }},
        {kFlip, [this] { onFlip(); }},
        {kRomReport, [this] { onRomReport(); }},
    };
    for (const auto& button : buttons) {
        connect(findControl<QPushButton>(this, button.first), &QPushButton::clicked, this,
                [this, handler = button.second] {
                    handler();
                    focusGameList();
                });
    }
    connect(findControl<QCheckBox>(this, kShowPanel), &QCheckBox::clicked, this,
            &CMainDlg::onShowPanelClicked);
    connect(findControl<QPushButton>(this, kLaunch), &QPushButton::clicked, this,
            &CMainDlg::launchSelectedGame);
    // Exit leads to reject, which tears down only after a close has been requested, so the button
    // on its own closes nothing.
    connect(findControl<QPushButton>(this, kExit), &QPushButton::clicked, this, &CMainDlg::reject);
    // Every selection change refreshes the panel through onGameSelected; a double click launches
    // like Enter.
    connect(gameList_, &QListWidget::itemSelectionChanged, this, &CMainDlg::onGameSelected);
    connect(gameList_, &QListWidget::itemDoubleClicked, this, &CMainDlg::launchSelectedGame);
}

// The system menu's About entry. Not every desktop lets a program extend the window menu, so
// the entry is on the window's context menu and on F1.
void CMainDlg::addAboutEntry() {
    // The window owns the action through its parent.
    aboutAction_ = new QAction(kAboutEntryText, this);
    aboutAction_->setShortcut(QKeySequence(Qt::Key_F1));
    // With WindowShortcut, F1 works while any control of the window has the focus.
    aboutAction_->setShortcutContext(Qt::WindowShortcut);
    // The action must be added to a widget for its shortcut to fire.
    addAction(aboutAction_);
    // F1 and the menu entry both go through systemCommand with the About command, as the system
    // menu's entry would.
    connect(aboutAction_, &QAction::triggered, this, [this] { systemCommand(kAboutCommand); });
}

void CMainDlg::contextMenuEvent(QContextMenuEvent* event) {
    // The menu lives on the stack; exec blocks until it closes. The About action is not owned by
    // the menu, so it survives the menu's destruction.
    QMenu menu(this);
    menu.addAction(aboutAction_);
    menu.exec(event->globalPos());
}

void CMainDlg::registerToolTips() { setToolTipTexts(defaultToolTips()); }

void CMainDlg::setToolTipTexts(const SkinToolTips& texts) {
    // Entry i of the skin's texts goes to control kToolTipControls[i], so both must keep the skin
    // keys' order.
    for (size_t i = 0; i < kSkinToolTipCount; ++i)
        control(kToolTipControls[i])->setToolTip(QString::fromLocal8Bit(texts[i]));
}

void CMainDlg::applyColourScheme() {
    // Each control takes the foreground and background of its own component from the current
    // scheme, read afresh each time.
    for (const ColouredControl& coloured : kColouredControls)
        colourWidget(control(coloured.id), toColor(colourScheme().foreground(coloured.component)),
                     toColor(colourScheme().background(coloured.component)));
    // The find field lies on the list and wears its colours.
    colourWidget(findField_, toColor(colourScheme().foreground(ColourComponent::GamesList)),
                 toColor(colourScheme().background(ColourComponent::GamesList)));
}

void CMainDlg::applyToolTipColours() {
    // Only the two tooltip roles change; QToolTip::setPalette is application-wide, so every
    // tooltip takes the scheme's ToolTips colours.
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipText,
                     toColor(colourScheme().foreground(ColourComponent::ToolTips)));
    palette.setColor(QPalette::ToolTipBase,
                     toColor(colourScheme().background(ColourComponent::ToolTips)));
    QToolTip::setPalette(palette);
}

void CMainDlg::setBackgroundPicture(QImage picture) {
    // Only the background frame's area is repainted.
    background_ = std::move(picture);
    update(control(kBackground)->geometry());
}

void CMainDlg::setLogoPicture(QPixmap picture) {
    logo_ = std::move(picture);
    update(control(kLogo)->geometry());
}

// The background inside the grey frame, the preview, then the logo while the panel is hidden;
// pictures are drawn at their own size and clipped, never scaled.
void CMainDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!background_.isNull()) {
        // The 2-pixel inset keeps the picture inside the grey border: a 640×480 frame gives a
        // 636×476 area at (2, 2), and an 800×600 background shows only its top-left 636×476.
        const QRect area = control(kBackground)->geometry().adjusted(2, 2, -2, -2);
        const QSize shown = area.size().boundedTo(background_.size());
        painter.drawImage(area.topLeft(), background_, QRect(QPoint(0, 0), shown));
    }
    paintPreview(painter);
    // The logo is drawn at its natural size from the logo control's top-left corner, and only
    // while the control panel is hidden.
    if (!logo_.isNull() && LogoShown) painter.drawPixmap(control(kLogo)->pos(), logo_);
}

void CMainDlg::paintPreview(QPainter& painter) {
    // preview_ is empty before the constructor creates it and after shutdownMainWindow resets it;
    // a paint in either period skips the preview.
    if (preview_) preview_->paint(painter);
}

}  // namespace qvr
