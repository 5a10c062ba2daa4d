/*
 * Runs the colour dialog over a copy of the scheme; only an accepted, changed scheme is copied
 * back and reported.
 */
#include "ui/colour_controller.h"

#include "ui/colour_dlg.h"

namespace qvr {

void ColourController::onColours() {
    CColourDlg dialog(scheme_, &owner_);
    if (dialog.exec() != QDialog::Accepted || dialog.scheme() == scheme_) return;
    scheme_ = dialog.scheme();
    schemeTaken_();
}

}  // namespace qvr
