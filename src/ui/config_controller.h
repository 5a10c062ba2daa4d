#pragma once
// The main window's configuration (dialog 129), at the first run and from its button: the
// dialog edits a copy of the front-end settings, and after OK each change takes effect. A new
// ROM folder is scanned, a new save folder is written into the emulator's own settings, a new
// emulator brings its default options, the slideshow takes its new delay and image type, and
// new list options rebuild the list; then qvr.cfg is written. The first-run configuration scans
// nothing and rebuilds no list: the library is loaded with its settings right after.
#include <QWidget>
#include <functional>
#include <utility>

#include "app/app_state.h"
#include "model/user_interaction.h"
#include "ui/game_list_view.h"

namespace qvr {

class PathPicker;

class ConfigController {
public:
    // What only the window itself can do.
    struct WindowSteps {
        std::function<void()> rescan;          // the Scan command
        std::function<void()> updatePreview;   // the slideshow keeps its own copy of the settings
        std::function<void()> reloadGameList;  // the list anew from the library, its error told
        std::function<void()> writeSettings;   // qvr.cfg with the list's selection
        std::function<void()> repaintPreview;
    };

    ConfigController(AppState& app, MessageSink& messages, PathPicker& pickers, QWidget& owner,
                     GameListView& list, WindowSteps steps)
        : app_(app),
          messages_(messages),
          pickers_(pickers),
          owner_(owner),
          list_(list),
          steps_(std::move(steps)) {}

    // True only when the first-run configuration was cancelled.
    bool runConfiguration();

private:
    AppState& app_;
    MessageSink& messages_;
    PathPicker& pickers_;
    QWidget& owner_;
    GameListView& list_;
    WindowSteps steps_;
};

}  // namespace qvr
