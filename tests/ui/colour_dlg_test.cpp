/*
 * Tests for the colour dialog, driven through its own controls as a user would drive them. A
 * Driver wraps one dialog and clicks buttons, moves sliders and reads back labels. Each
 * parameterized case builds a fresh dialog from its starting scheme, runs its actions, then checks
 * the sliders, labels or the scheme returned by OK. The remaining tests check the byte each
 * component button edits, the dialog's fixed palettes and text, and the main window's Colours
 * button, which reaches the dialog through a hook on the next modal window.
 */
#include "ui/colour_dlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolTip>
#include <filesystem>
#include <functional>

#include "platform/file_system.h"
#include "support/skin_builder.h"
#include "ui/control_ids.h"
#include "ui/main_dlg.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

using namespace colour_ids;

// Drives the dialog through its controls, as a user does.
class Driver {
public:
    // Keeps only a reference, so the dialog must outlive the Driver.
    explicit Driver(CColourDlg& dialog) : dialog(dialog) {}

    void click(int id) { findControl<QAbstractButton>(&dialog, id)->click(); }
    // Slider ids are read as kRed plus the channel, so channel 0, 1 and 2 map to red, green and
    // blue, the same order `sliders()` packs into an Rgb.
    QSlider* slider(int channel) const { return findControl<QSlider>(&dialog, kRed + channel); }
    void slide(int channel, int position) { slider(channel)->setValue(position); }
    // The narrowing casts rely on the sliders topping out at 255, which the layout test checks for
    // the green slider.
    Rgb sliders() const {
        return {uint8_t(slider(0)->value()), uint8_t(slider(1)->value()),
                uint8_t(slider(2)->value())};
    }
    QString valueText(int channel) const {
        return findControl<QLabel>(&dialog, kRedValue + channel)->text();
    }
    bool checked(int id) const { return findControl<QRadioButton>(&dialog, id)->isChecked(); }
    // Uses EXPECT rather than ASSERT, so the scheme is returned and compared even when the dialog
    // was not accepted.
    ColourScheme ok() {
        click(kOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.scheme();
    }

    CColourDlg& dialog;
};

using Component = ColourComponent;

// Starts from `test::countingScheme(30)` and sets only component `c`'s two colours, so a change
// that lands on the wrong component makes the whole-scheme comparison fail.
ColourScheme schemeWith(Component c, Rgb fore, Rgb back) {
    ColourScheme scheme = test::countingScheme(30);
    scheme.setForeground(c, fore);
    scheme.setBackground(c, back);
    return scheme;
}

struct ColourCase {
    const char* what;
    ColourScheme start;
    std::function<void(Driver&)> act;
    // Gets the starting scheme so a case can build its expected result from it rather than
    // repeating its values.
    std::function<void(Driver&, const ColourScheme& start)> check;
};

class ColourDialogCase : public ::testing::TestWithParam<ColourCase> {};

// Each case runs against its own dialog, so no selection or copied colour carries over from one
// case to the next.
TEST_P(ColourDialogCase, Behaves) {
    const ColourCase& c = GetParam();
    CColourDlg dialog(c.start);
    Driver driver(dialog);
    c.act(driver);
    c.check(driver, c.start);
}

// Games List foreground {9, 8, 7} and background {1, 2, 3}; the first case shows that the dialog
// opens on this background.
const ColourScheme kGames = schemeWith(Component::GamesList, {9, 8, 7}, {1, 2, 3});

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ColourDialogCase,
    ::testing::Values(
        ColourCase{"opening shows the Games List background", kGames, [](Driver&) {},
                   [](Driver& d, const ColourScheme&) {
                       EXPECT_EQ(d.sliders(), (Rgb{1, 2, 3}));
                       EXPECT_TRUE(d.checked(kBackground));
                       EXPECT_TRUE(d.checked(kGamesList));
                       EXPECT_EQ(d.valueText(0), "1");
                       EXPECT_EQ(d.valueText(2), "3");
                       const QPalette preview = findControl(&d.dialog, kPreview)->palette();
                       EXPECT_EQ(preview.color(QPalette::Text), QColor(9, 8, 7));
                       EXPECT_EQ(preview.color(QPalette::Base), QColor(1, 2, 3));
                   }},
        ColourCase{"a component keeps its change while another is edited", kGames,
                   [](Driver& d) {
                       // Stats is edited, left for Games List, then reselected; the sliders must
                       // show Stats' kept red of 200, not the Games List values.
                       d.click(kStats);
                       d.slide(0, 200);
                       d.click(kGamesList);
                       EXPECT_EQ(d.sliders(), (Rgb{1, 2, 3}));
                       d.click(kStats);
                   },
                   [](Driver& d, const ColourScheme& start) {
                       EXPECT_EQ(d.slider(0)->value(), 200);
                       EXPECT_EQ(d.valueText(0), "200");
                       ColourScheme expected = start;
                       Rgb back = start.background(Component::Stats);
                       back.red = 200;
                       expected.setBackground(Component::Stats, back);
                       EXPECT_EQ(d.ok(), expected);
                   }},
        ColourCase{"brightness up stops at 255",
                   schemeWith(Component::GamesList, {0, 0, 0}, {253, 100, 255}),
                   [](Driver& d) { d.click(kBrightnessUp); },
                   [](Driver& d, const ColourScheme&) {
                       // Brightness up adds 5 to each channel and clamps at 255: 253 becomes 255,
                       // 100 becomes 105, and 255 stays 255.
                       EXPECT_EQ(d.sliders(), (Rgb{255, 105, 255}));
                       EXPECT_EQ(d.valueText(1), "105");
                       EXPECT_EQ(d.ok().background(Component::GamesList), (Rgb{255, 105, 255}));
                   }},
        ColourCase{"brightness down stops at 0",
                   schemeWith(Component::GamesList, {0, 0, 0}, {3, 0, 10}),
                   [](Driver& d) { d.click(kBrightnessDown); },
                   [](Driver& d, const ColourScheme&) {
                       // Brightness down subtracts 5 and clamps at 0: 3 becomes 0, 0 stays 0, and
                       // 10 becomes 5.
                       EXPECT_EQ(d.sliders(), (Rgb{0, 0, 5}));
                   }},
        ColourCase{"the foreground side is brightened alone",
                   schemeWith(Component::GamesList, {250, 1, 2}, {1, 2, 3}),
                   [](Driver& d) {
                       d.click(kForeground);
                       EXPECT_EQ(d.sliders(), (Rgb{250, 1, 2}));
                       d.click(kBrightnessUp);
                   },
                   [](Driver& d, const ColourScheme&) {
                       const ColourScheme done = d.ok();
                       // {250, 1, 2} plus 5 gives {255, 6, 7}; the background, which was not
                       // selected, keeps {1, 2, 3}.
                       EXPECT_EQ(done.foreground(Component::GamesList), (Rgb{255, 6, 7}));
                       EXPECT_EQ(done.background(Component::GamesList), (Rgb{1, 2, 3}));
                   }},
        ColourCase{"paste before any copy does nothing", kGames, [](Driver& d) { d.click(kPaste); },
                   [](Driver& d, const ColourScheme& start) { EXPECT_EQ(d.ok(), start); }},
        ColourCase{"copy and paste carry both colours to another component", kGames,
                   [](Driver& d) {
                       // Copy takes both colours of the Games List. After the paste, the sliders
                       // still show the background side, so they read {1, 2, 3}.
                       d.click(kCopy);
                       d.click(kLibSizeCaption);
                       d.click(kPaste);
                   },
                   [](Driver& d, const ColourScheme&) {
                       EXPECT_EQ(d.sliders(), (Rgb{1, 2, 3}));
                       const ColourScheme done = d.ok();
                       EXPECT_EQ(done.foreground(Component::LibSizeCaption), (Rgb{9, 8, 7}));
                       EXPECT_EQ(done.background(Component::LibSizeCaption), (Rgb{1, 2, 3}));
                   }},
        ColourCase{"invert swaps, and twice restores both colours", kGames,
                   [](Driver& d) {
                       d.click(kInvert);
                       EXPECT_EQ(d.sliders(), (Rgb{9, 8, 7}));
                       d.click(kInvert);
                   },
                   [](Driver& d, const ColourScheme& start) {
                       EXPECT_EQ(d.sliders(), (Rgb{1, 2, 3}));
                       EXPECT_EQ(d.ok(), start);
                   }},
        ColourCase{"all as current gives every component the current colours", kGames,
                   [](Driver& d) { d.click(kAllAsCurrent); },
                   [](Driver& d, const ColourScheme&) {
                       const ColourScheme done = d.ok();
                       // Components are numbered 1 to 9, the same numbers the component-button
                       // test pairs with each radio button.
                       for (int c = 1; c <= 9; ++c) {
                           EXPECT_EQ(done.foreground(Component(c)), (Rgb{9, 8, 7})) << c;
                           EXPECT_EQ(done.background(Component(c)), (Rgb{1, 2, 3})) << c;
                       }
                   }},
        ColourCase{"cancel drops the copy", kGames,
                   [](Driver& d) {
                       d.slide(0, 99);
                       d.click(kCancel);
                   },
                   [](Driver& d, const ColourScheme&) {
                       // Only the rejection is checked here; what Cancel leaves in the main
                       // window's settings is covered by CancelKeepsTheColours.
                       EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
                   }}));

// The component radio buttons stand in the dialog's own order; each edits its own component.
TEST(ColourDialog, EachComponentButtonEditsItsComponent) {
    // Pairs each component radio button with the component's number.
    const std::pair<int, int> buttons[] = {
        {kGamesList, 1},        {kStats, 2},           {kStatsLegend, 3},
        {kLibSize, 4},          {kLibSizeCaption, 5},  {kTotalRoms, 6},
        {kTotalRomsCaption, 7}, {kProgressCaption, 8}, {kToolTips, 9}};
    for (const auto& [id, number] : buttons) {
        const ColourScheme start = test::countingScheme(0);
        CColourDlg dialog(start);
        Driver driver(dialog);
        driver.click(id);
        // The dialog opens on the background side, so slider 2 sets the chosen component's
        // background blue.
        driver.slide(2, 250);
        ColourScheme expected = start;
        // Backgrounds start at byte 27, three bytes per component in red, green, blue order.
        // Number 1 (Games List) puts blue at byte 29, and number 9 (tool tips) puts it at 27 + 24
        // + 2 = 53.
        expected.bytes[size_t(27 + 3 * (number - 1) + 2)] = 250;
        EXPECT_EQ(driver.ok(), expected) << id;
    }
}

TEST(ColourDialog, TheValueBoxesAndTheLayoutAreTheDialogs) {
    CColourDlg dialog(ColourScheme{});
    Driver driver(dialog);
    EXPECT_EQ(driver.dialog.windowTitle(), "QVR Colour Preferences");
    const QPalette red = findControl(&driver.dialog, kRedValue)->palette();
    EXPECT_EQ(red.color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(red.color(QPalette::Window), QColor(100, 0, 0));
    const QPalette blue = findControl(&driver.dialog, kBlueValue)->palette();
    EXPECT_EQ(blue.color(QPalette::WindowText), QColor(0, 120, 255));
    EXPECT_EQ(blue.color(QPalette::Window), QColor(0, 0, 100));
    EXPECT_EQ(driver.slider(1)->maximum(), 255);
    // The preview's text is fixed, whatever scheme the dialog is given.
    EXPECT_EQ(findControl<QTextEdit>(&driver.dialog, kPreview)->toPlainText(),
              "SOME\ntest\nText\n12345");
}

// The Colours button of the main window around the dialog.
class ColoursButtonTest : public ::testing::Test {
protected:
    // `inHome` makes the home folder current. The settings are written before `initMainWindow`
    // loads them, and qvr.cfg is deleted afterwards, so a later qvr.cfg can only come from a write
    // made by the Colours button.
    ColoursButtonTest() : inHome(home.path()), config(test::configuredSettings(home.path())) {
        config.colourScheme = test::countingScheme(40);
        test::writeSettingsFile(home.path(), config);
        window = std::make_unique<CMainDlg>(std::make_unique<SharedSignals>(), messages, pickers);
        EXPECT_TRUE(window->initMainWindow());
        window->show();
        // Holds the scheme as the window loaded it, for the tests that expect no change.
        before = window->appState().config.colourScheme;
        platform::deleteFile(home.file("qvr.cfg"));
    }
    // Opens the dialog from the Colours button and lets `act` work it.
    void colours(std::function<void(Driver&)> act) {
        // The hook is registered before the click because the click opens the dialog as a modal
        // window; the callback then drives that dialog.
        test::onNextModal([act](QWidget* dialog) {
            Driver driver(*static_cast<CColourDlg*>(dialog));
            act(driver);
        });
        findControl<QPushButton>(window.get(), main_ids::kColours)->click();
    }

    test::TestFolder home;
    test::CurrentFolder inHome;
    SettingsFileContents config;
    test::RecordingMessages messages;
    test::ScriptedPicker pickers;
    std::unique_ptr<CMainDlg> window;
    ColourScheme before;
};

TEST_F(ColoursButtonTest, OkWithoutAChangeWritesNothing) {
    colours([](Driver& d) {
        // Inverting twice gives back the same colours, so OK sees no change and must write no
        // file.
        d.click(kInvert);
        d.click(kInvert);
        d.click(kOk);
    });
    EXPECT_EQ(window->appState().config.colourScheme, before);
    EXPECT_FALSE(platform::fileExists(home.file("qvr.cfg")));
    // Focus goes back to the game list after the dialog closes.
    EXPECT_EQ(window->focusWidget(), findControl(window.get(), main_ids::kGameList));
}

TEST_F(ColoursButtonTest, AChangeIsTakenAtOnceAndWritten) {
    colours([](Driver& d) {
        // The dialog opens on the Games List background, so slider 0 is that background's red; the
        // next steps edit the tool tips' foreground green.
        d.slide(0, 1);  // Games List background, red
        d.click(kToolTips);
        d.click(kForeground);
        d.slide(1, 2);
        d.click(kOk);
    });
    const ColourScheme& scheme = window->appState().config.colourScheme;
    EXPECT_EQ(scheme.background(Component::GamesList).red, 1);
    EXPECT_EQ(scheme.foreground(Component::ToolTips).green, 2);
    // Bytes 28 and 29 are the Games List background's green and blue, so the list's base colour
    // must show the new red next to the unchanged green and blue.
    EXPECT_EQ(findControl(window.get(), main_ids::kGameList)->palette().color(QPalette::Base),
              QColor(1, scheme.bytes[28], scheme.bytes[29]));
    // Checked through QToolTip's own palette, so the tool tip colours must have been applied to
    // QToolTip itself and not only stored.
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText).green(), 2);
    SettingsFileContents written;
    ASSERT_TRUE(loadSettings(home.file("qvr.cfg"), written));
    EXPECT_EQ(written.colourScheme, scheme);
}

TEST_F(ColoursButtonTest, CancelKeepsTheColours) {
    colours([](Driver& d) {
        d.slide(0, 1);
        d.click(kCancel);
    });
    EXPECT_EQ(window->appState().config.colourScheme, before);
    EXPECT_FALSE(platform::fileExists(home.file("qvr.cfg")));
}

}  // namespace
}  // namespace qvr
