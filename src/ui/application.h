#pragma once

namespace qvr {

class MessageSink;

// The single-instance rule: false, after telling the user without an owner window, when
// another instance holds the lock named after the main window's caption or the lock of the
// working folder.
bool isOnlyInstance(bool lockAcquired, MessageSink& messages);

// The program: one instance per user and per working folder, the main window run modally for the
// whole run. Ends with exit code 0. With QVR_SCREENSHOT set to a file name, the main window is
// saved there as a PNG picture once it is up, and the program closes.
int runApplication(int argc, char** argv);

}  // namespace qvr
