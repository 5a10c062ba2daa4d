#pragma once
// How a host (Unix) path looks to an emulator running under a compatibility layer: Wine shows
// the whole file system as drive Z:, DOSBox shows only its mounted folders, each as a drive,
// and only through short 8.3 names.
#include <optional>
#include <string>
#include <vector>

namespace qvr {

// The Wine drive path of an absolute host path: "/" is "Z:\", every separator a backslash,
// repeated separators collapsed. A relative path has no drive path: empty.
std::string wineDrivePath(const std::string& hostPath);

// A host folder DOSBox presents as a drive.
struct DosMount {
    char drive = 'C';
    std::string hostFolder;  // absolute
};

// The DOSBox path of a host path below one of the mounts (the deepest mount that holds it wins),
// e.g. "C:\GAME.SMC"; nothing when no mount holds it. The names below the mount are taken as
// they are: giving DOS-sized names there is the caller's part (see `shortAlias`).
std::optional<std::string> dosBoxPath(const std::string& hostPath,
                                      const std::vector<DosMount>& mounts);

// Whether a name is already a valid DOS name: at most 8 characters, an optional dot and at most
// 3 more, all of them characters DOS accepts, none a lower-case letter.
bool isShortName(const std::string& name);

// The 8.3 alias a long name is given in a folder whose other names are `taken`. DOS compares
// names without case, so a name that differs from a taken one only in case collides with it;
// a name already valid for DOS (apart from case) keeps itself upper-cased when free. Otherwise
// the alias is the first free "BASE~N.EXT" (base cut shorter as N grows), as Windows forms them.
std::string shortAlias(const std::string& longName, const std::vector<std::string>& taken);

}  // namespace qvr
