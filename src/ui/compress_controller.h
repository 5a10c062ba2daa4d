#pragma once
// The main window's Compress button. While the files are packed and moved, the progress bar and
// "Compressing... Please Wait..." stand in for the game list and the window keeps painting (it
// takes no input meanwhile); then the library is scanned again, or, for a ROM folder on a disc,
// the list comes back as it was. One message at the end tells what was done, where files were
// set aside and what could not be compressed; the keyboard focus is back on the game list.
#include <functional>
#include <string>

#include "library/library_compression.h"
#include "model/user_interaction.h"
#include "ui/game_list_view.h"
#include "ui/progress_view.h"

namespace qvr {

inline constexpr char kCompressDoneCaption[] = "Compress";

// What a compression did, in a few lines: the games packed, the save archives written, the space
// saved, and how many files were set aside or moved, and into which folder of `saveFolder`.
std::string compressionSummary(const CompressionResult& result, const std::string& saveFolder);

class CompressController : private CompressionObserver {
public:
    // `rescan` is the window's Scan command.
    CompressController(AppState& app, SharedSignals& signals, MessageSink& messages,
                       GameListView& list, ProgressView& progress, std::function<void()> rescan)
        : app_(app),
          signals_(signals),
          messages_(messages),
          list_(list),
          progress_(progress),
          rescan_(std::move(rescan)) {}

    void onCompress();

private:
    void compressionStarted() override;
    void compressionFinished() override;
    void setRange(int maximum) override;
    void setPosition(int position) override;
    void keepAlive() override;

    AppState& app_;
    SharedSignals& signals_;
    MessageSink& messages_;
    GameListView& list_;
    ProgressView& progress_;
    std::function<void()> rescan_;
};

}  // namespace qvr
