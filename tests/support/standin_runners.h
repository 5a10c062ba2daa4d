#pragma once
// Running the real stand-in emulators as a user's machine runs the emulator: the Windows
// program under Wine, the DOS program under DOSBox, each kept away from the user's own Wine
// prefix, DOSBox configuration and display.
#include <string>
#include <vector>

#include "support/child_process.h"

namespace qvr::test {

// Wine with the prefix `folder`/wineprefix and HOME `folder`/home: no display, no debug
// output, no dialog offering to install Mono or Gecko, and a UTF-8 locale so that names
// beyond ASCII reach the program unchanged.
ChildEnvironment wineEnvironment(const std::string& folder);

// Ends the wineserver that keeps a prefix warm after its last program has ended.
void stopWineServer(const ChildEnvironment& wine);

// A DOSBox configuration without sound or devices whose [autoexec] runs `commands` (mounts
// included) and then leaves DOSBox.
std::string dosboxConfiguration(const std::vector<std::string>& commands);

// DOSBox with no video or audio device and HOME `home`, so no user configuration is read or
// written there.
ChildEnvironment dosboxEnvironment(const std::string& home);

}  // namespace qvr::test
