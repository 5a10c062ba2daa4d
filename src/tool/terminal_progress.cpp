/*
 * Draws the progress line of terminal_progress.h: setRange stores the total and counts the folders
 * of a scan, setPosition rewrites the line after a carriage return, and clear wipes it.
 */
#include "tool/terminal_progress.h"

#include "platform/environment.h"

namespace qvr::tool {

TerminalProgress::TerminalProgress(std::ostream& err)
    : err_(err), shown_(platform::standardErrorIsTerminal()) {}

void TerminalProgress::setRange(int maximum) {
    range_ = maximum;
    if (!compressing_) ++folders_;  // a scan sets the range once per folder
}

void TerminalProgress::setPosition(int position) {
    if (!shown_) return;
    if (compressing_)
        err_ << "\rCompressing... step " << position << " of " << range_;
    else
        err_ << "\rScanning... folder " << folders_ << ", file " << position << " of " << range_;
    // Erasing to the end of the line removes what a longer earlier line left to the right of the
    // new text.
    err_ << "\x1b[K" << std::flush;
}

void TerminalProgress::clear() {
    if (shown_) err_ << "\r\x1b[K" << std::flush;
}

}  // namespace qvr::tool
