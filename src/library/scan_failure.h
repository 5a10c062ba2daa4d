#pragma once
// A failure that stops the whole scan, such as a write the work folder refused: a scan that
// went on would drop games without a trace. The library and qvr.dat stay as they were before
// the scan. The text names what failed and why, for the user.
#include <stdexcept>

namespace qvr {

class ScanFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace qvr
