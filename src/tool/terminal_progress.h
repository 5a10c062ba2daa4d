#pragma once
// One line on a terminal's standard error, rewritten as long work goes on (a scan, a
// compression), and wiped when it ends. Nothing is written when standard error is not a
// terminal.
#include <ostream>
#include <string>

#include "library/library_compression.h"
#include "library/library_scan.h"

namespace qvr::tool {

class TerminalProgress : public ScanObserver, public CompressionObserver {
public:
    explicit TerminalProgress(std::ostream& err);

    void setRange(int maximum) override;
    void setPosition(int position) override;
    void scanFinished() override { clear(); }
    void compressionStarted() override { compressing_ = true; }
    void compressionFinished() override {
        compressing_ = false;
        clear();
    }

private:
    void clear();

    std::ostream& err_;
    bool shown_;
    bool compressing_ = false;
    int range_ = 0;
    int folders_ = 0;
};

}  // namespace qvr::tool
