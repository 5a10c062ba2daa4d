#include "ui/colour_controller.h"

#include "ui/colour_dlg.h"
#include "ui/main_dlg.h"

namespace qvr {

void ColourController::onColours() {
    ColourScheme& scheme = window_.appState().config.colourScheme;
    CColourDlg dialog(scheme, &window_);
    if (dialog.exec() != QDialog::Accepted || dialog.scheme() == scheme) return;
    scheme = dialog.scheme();
    window_.applyColourScheme();
    window_.applyToolTipColours();
    window_.writeSettingsFile();
}

}  // namespace qvr
