#pragma once
// The main window's configuration (dialog 129), at the first run and from its button: the
// dialog edits a copy of the front-end settings, and after OK each change takes effect. A new
// ROM folder is scanned, a new save folder is written into the emulator's own settings, a new
// emulator brings its default options, the slideshow takes its new delay and image type, and
// new list options rebuild the list; then qvr.cfg is written. The first-run configuration scans
// nothing and rebuilds no list: the library is loaded with its settings right after.
#include <functional>
#include <utility>

namespace qvr {

class CMainDlg;
class PathPicker;

class ConfigController {
public:
    // What only the window itself can do.
    struct WindowSteps {
        std::function<void()> rescan;          // the Scan command
        std::function<void()> updatePreview;   // the slideshow keeps its own copy of the settings
        std::function<void()> reloadGameList;  // the list anew from the library, its error told
    };

    ConfigController(CMainDlg& window, PathPicker& pickers, WindowSteps steps)
        : window_(window), pickers_(pickers), steps_(std::move(steps)) {}

    // True only when the first-run configuration was cancelled.
    bool runConfiguration();

private:
    CMainDlg& window_;
    PathPicker& pickers_;
    WindowSteps steps_;
};

}  // namespace qvr
