#pragma once

namespace qvr {

// The program: one instance per user, the main window run modally for the whole run.
// Ends with exit code 0. With QVR_SCREENSHOT set to a file name, the main window is saved
// there as a PNG picture once it is up, and the program closes.
int runApplication(int argc, char** argv);

}  // namespace qvr
