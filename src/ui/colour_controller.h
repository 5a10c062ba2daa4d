#pragma once
// The main window's Colours button: the colour preferences dialog on a copy of the window's
// scheme, and a changed scheme taken at once and written to qvr.cfg.
namespace qvr {

class CMainDlg;

class ColourController {
public:
    explicit ColourController(CMainDlg& window) : window_(window) {}

    // After OK with a change in any byte: the nine coloured controls and the tooltips take the
    // new colours and the settings file is written. Otherwise nothing changes.
    void onColours();

private:
    CMainDlg& window_;
};

}  // namespace qvr
