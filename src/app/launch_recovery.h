#pragma once
// A launch killed part way (QVR killed, the machine without power) leaves work undone that its
// journals beside qvr.cfg describe. It is finished at the start of the window and of qvrtool,
// and before every launch, before anything reads the emulator's files or the save folder.
#include "app/app_state.h"

namespace qvr {

class MessageSink;

// The save files' own names back from a DOS alias, the general settings back in the emulator's
// files, the screenshots set aside back in the save folder. `app.emulator` must be decided.
void recoverInterruptedLaunch(const AppState& app, MessageSink& messages);

}  // namespace qvr
