#pragma once
// Dialog 140: the options of the emulator's own menu interface, the 17 GUI bytes of a record.
// Opened from the emulator settings dialog on a copy of its record; after OK that dialog takes
// all 79 bytes back.
#include <QDialog>
#include <memory>
#include <span>

#include "emulator/emulator_dialog_rules.h"
#include "model/emulator_build.h"
#include "model/game_options.h"
#include "ui/control_table.h"

namespace qvr {

class CEmuGuiOptionsDlg : public QDialog {
    Q_OBJECT

public:
    CEmuGuiOptionsDlg(EmulatorBuild build, OptionsMode mode, const GameOptions& working,
                      const GameOptions& defaults, QWidget* parent = nullptr);
    ~CEmuGuiOptionsDlg() override;

    const GameOptions& workingOptions() const { return workingOptions_; }

    // The control table: identifier, kind, text, place in dialog units and field.
    static std::span<const ControlRow<GameOptions>> controlTable();

    void refreshControls();
    void updateResetButton();

private:
    void onResetToDefault();

    const OptionsMode mode_;
    GameOptions workingOptions_;
    const GameOptions defaultOptions_;
    std::unique_ptr<ControlTable<GameOptions>> table_;
};

}  // namespace qvr
