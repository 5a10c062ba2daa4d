#pragma once
// The main window's Compress button. While the files are packed and moved, the progress bar and
// "Compressing... Please Wait..." stand in for the game list and the window keeps painting (it
// takes no input meanwhile); then the library is scanned again, or, for a ROM folder on a disc,
// the list comes back as it was. One message at the end tells what was done, where files were
// set aside and what could not be compressed; the keyboard focus is back on the game list.
#include <functional>
#include <string>

#include "library/library_compression.h"

namespace qvr {

class CMainDlg;

inline constexpr char kCompressDoneCaption[] = "Compress";

// What a compression did, in a few lines: the games packed, the save archives written, the space
// saved, and how many files were set aside or moved, and into which folder of `saveFolder`.
std::string compressionSummary(const CompressionResult& result, const std::string& saveFolder);

class CompressController : private CompressionObserver {
public:
    // `rescan` is the window's Scan command.
    CompressController(CMainDlg& window, std::function<void()> rescan)
        : window_(window), rescan_(std::move(rescan)) {}

    void onCompress();

private:
    void compressionStarted() override;
    void compressionFinished() override;
    void setRange(int maximum) override;
    void setPosition(int position) override;
    void keepAlive() override;
    void showList();

    CMainDlg& window_;
    std::function<void()> rescan_;
};

}  // namespace qvr
