#pragma once
// Dialog 135: the emulator's settings for every game (General mode) or for the selected game
// (This Game mode). It edits a working copy; the opener stores it after OK.
#include <QDialog>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "emulator/emulator_dialog_rules.h"
#include "model/emulator_build.h"
#include "model/game_options.h"
#include "ui/control_table.h"

namespace qvr {

class CEmuCfgDlg : public QDialog {
    Q_OBJECT

public:
    // With a game's file name the dialog is in This Game mode and `defaults` serves its reset
    // button; without one it edits the general options.
    CEmuCfgDlg(EmulatorBuild build, std::optional<std::string> gameName, const GameOptions& working,
               const GameOptions& defaults, QWidget* parent = nullptr);
    ~CEmuCfgDlg() override;

    const GameOptions& workingOptions() const { return workingOptions_; }
    OptionsMode mode() const { return gameName_ ? OptionsMode::thisGame : OptionsMode::general; }

    // The control table: identifier, kind, text, place in dialog units and field.
    static std::span<const ControlRow<GameOptions>> controlTable();

    void refreshControls();
    void updateResetButton();

private:
    void applyChanges(const ControlChanges& changes);
    void moveSaveSlotGroup();
    void fieldChanged(const ControlRow<GameOptions>& row);
    void onResetToDefault();
    void onGuiOptions();

    const EmulatorBuild build_;
    const std::optional<std::string> gameName_;
    GameOptions workingOptions_;
    const GameOptions defaultOptions_;
    std::unique_ptr<ControlTable<GameOptions>> table_;
};

}  // namespace qvr
