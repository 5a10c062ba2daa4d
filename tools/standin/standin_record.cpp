/*
 * Writes the record file in the tag order the header gives, truncating any older record.
 */
#include "standin/standin_record.h"

#include <fstream>

#include "standin/standin_session.h"

namespace qvr::standin {

bool writeStandinRecord(const std::string& path, const StandinSession& session,
                        const std::vector<std::string>& arguments) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "cwd " << session.workingFolder() << "\n";
    out << "build " << (session.build() == EmulatorBuild::windows ? "windows" : "dos") << "\n";
    if (session.saveDirectory()) out << "savedir " << *session.saveDirectory() << "\n";
    for (const std::string& argument : arguments) out << "arg " << argument << "\n";
    // Closing before testing the stream lets a failed open, write or flush all show as false.
    out.close();
    return bool(out);
}

}  // namespace qvr::standin
