// The emulator's binary GUI settings file, through the file as QVR meets it: any file is read
// without fault, a write changes no more bytes than the 42 the options own, every option reads
// back as written, and writing the same options again changes nothing. The first byte's
// lowest bit picks the build whose file it is.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "emulator/emulator_file_lookup.h"
#include "emulator/emulator_gui_settings_file.h"
#include "support/fuzz_target.h"

namespace qvr::fuzz {

std::vector<Bytes> fuzzSeeds() { return {Bytes(64, 0), Bytes(300, 1), Bytes(10, 0xFF), {}}; }

}  // namespace qvr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qvr;
    const std::string& folder = fuzz::scratchFolder();
    if (size == 0) return 0;
    {
        const EmulatorBuild build = data[0] & 1 ? EmulatorBuild::windows : EmulatorBuild::dos;
        const std::string path = folder + "/" + guiSettingsFileName(build);
        fuzz::writeBytes(path, data, size);
        GameOptions read;
        readEmulatorGuiSettings(folder, build, read);
        // The options written are the input's own first bytes, so that they vary too.
        GameOptions written;
        std::memcpy(optionBytes(written), data, std::min(size, sizeof written));
        // The file cannot hold both; the reader settles it the same way.
        if (written.noImageScale) written.scaleToFitScreen = 0;
        writeEmulatorGuiSettings(folder, build, written);
        const fuzz::Bytes after = fuzz::readBytes(path);
        fuzz::check(after.size() >= size, "a write shortened the file");
        size_t changed = 0;
        for (size_t i = 0; i < size; ++i) changed += after[i] != data[i];
        fuzz::check(changed <= 42, "a write changed bytes that belong to no option");
        GameOptions back = written;
        readEmulatorGuiSettings(folder, build, back);
        fuzz::check(std::memcmp(optionBytes(back), optionBytes(written), sizeof back) == 0,
                    "options do not read back as written");
        // A second write of the same options leaves the file as it is.
        writeEmulatorGuiSettings(folder, build, written);
        fuzz::check(fuzz::readBytes(path) == after, "writing the same options changed the file");
        std::remove(path.c_str());
    }
    return 0;
}
