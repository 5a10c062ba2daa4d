#pragma once
// A writer killed part way (a crash, a kill, a power cut) leaves its temporary file beside the
// target. Start-up and each scan clear what QVR's own writers left in the program folder
// (qvr.cfg, qvr.dat) and the save folder (the reports); only files with QVR's temporary names
// that no live writer holds are touched.
#include "app/app_state.h"

namespace qvr {

void removeWriteLeftovers(const AppState& app);

}  // namespace qvr
