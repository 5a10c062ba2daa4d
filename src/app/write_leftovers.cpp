#include "app/write_leftovers.h"

#include "emulator/dosbox_runner.h"
#include "platform/atomic_file.h"

namespace qvr {

void removeWriteLeftovers(const AppState& app) {
    // An unset folder is no licence to clean whatever folder the process happens to be in.
    for (const std::string& folder : {app.programFolder, app.settings().saveDirectory})
        if (!folder.empty()) platform::removeStaleTemporaryFiles(folder);
    removeStaleDosBoxRunFolders();
}

}  // namespace qvr
