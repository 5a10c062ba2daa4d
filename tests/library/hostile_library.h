#pragma once
// A ROM tree made to hurt a scan: names with "..", absolute and drive paths inside archives,
// control characters, very long and non-UTF-8 names, case twins, bombs, lying sizes,
// truncated archives, links to devices, FIFOs, link loops, unreadable files and links out of
// the tree. A few honest games sit among them. Each item is one entry of the returned list,
// so that a test can say how many it tried.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/scan_fixtures.h"

namespace qvr::test {

class HostileLibrary {
public:
    // Builds the tree in `romFolder`; `outsideFile` is a file outside it that links point at.
    HostileLibrary(const std::string& romFolder, const std::string& outsideFile)
        : root_(romFolder) {
        namespace fs = std::filesystem;
        fs::create_directories(root_);
        const auto image = romBytes(1, 1, kMegabit);
        const auto japanese = romBytes(2, 0, kMegabit);

        // Honest games, so that the scan has something to list.
        file("honest.smc", image);
        file("Sub/honest.sfc", japanese);
        zip("honest.zip", {{"HONEST.SMC", romBytes(3, 1, kMegabit)}});

        // Dots in names, and archive members whose names climb out, start at the root or name
        // a drive: their parts are written into the work folder, never beside it.
        file("..game.smc", romBytes(4, 1, kMegabit));
        file("game..smc", romBytes(5, 1, kMegabit));
        file(".../inside.smc", romBytes(6, 1, kMegabit));
        const auto split = romBytes(7, 1, 4 * kMegabit);
        const auto firstHalf = slice(split, 0, split.size() / 2);
        const auto secondHalf = slice(split, split.size() / 2, split.size() / 2);
        zip("climb.zip",
            {{"../../../outside/EVIL.1", firstHalf}, {"../../../outside/EVIL.2", secondHalf}});
        zip("absolute.zip",
            {{"/tmp/qvr-hostile/ABS.1", firstHalf}, {"/tmp/qvr-hostile/ABS.2", secondHalf}});
        zip("drive.zip", {{"C:\\outside\\DRIVE.1", firstHalf}, {"C:DRIVE.2", secondHalf}});
        zip("backslash.zip", {{"..\\..\\BACK.1", firstHalf}, {"..\\..\\BACK.2", secondHalf}});
        zip("dots.zip", {{"..", image}, {".", image}, {"dir/", {}}, {"", image}});

        // Control characters that would forge report lines or steer a terminal.
        file("line\nbreak.smc", romBytes(8, 1, kMegabit));
        file("cr\r\nROM Name   : forged.smc", romBytes(9, 1, kMegabit));
        file("esc\x1b[31m.smc", romBytes(10, 1, kMegabit));
        file("tab\tbell\x07.smc", romBytes(11, 1, kMegabit));
        zip("control\x01.zip", {{"MEMBER\nNAME.SMC", romBytes(12, 1, kMegabit)}});
        file("title.smc", RomImageBuilder()
                              .rawTitle("\r\nROM Name   : X\x1b")
                              .sizeBytes(kMegabit)
                              .variedFiller(13)
                              .build());

        // Very long names: a 255-byte name, a deep path of long folders, a long member name.
        file(std::string(251, 'L') + ".smc", romBytes(14, 1, kMegabit));
        std::string deep;
        for (int level = 0; level < 12; ++level) deep += std::string(200, char('a' + level)) + "/";
        file(deep + "deep.smc", romBytes(15, 1, kMegabit));
        zip("longmember.zip", {{std::string(1000, 'M') + ".SMC", romBytes(16, 1, kMegabit)}});

        // Names that are no UTF-8.
        file("\xff\xfe.smc", romBytes(17, 1, kMegabit));
        file("caf\xe9.smc", romBytes(18, 1, kMegabit));
        zip("latin\xe9.zip", {{"\xc3\x28\xff.SMC", romBytes(19, 1, kMegabit)}});

        // Names that differ only in case, as files, as split parts and as members.
        file("Twin.smc", romBytes(20, 1, kMegabit));
        file("TWIN.SMC", romBytes(21, 1, kMegabit));
        file("Part.1", firstHalf);
        file("PART.2", secondHalf);
        file("part.2", firstHalf);
        zip("twins.zip", {{"A.1", firstHalf}, {"a.1", secondHalf}, {"A.2", secondHalf}});

        // Bombs and lying sizes.
        const std::vector<uint8_t> zeros(48u << 20, 0);
        const auto deflatedZeros = rawDeflate(zeros);
        forged("bomb.zip",
               {{"BOMB.SMC", deflatedZeros, Z_DEFLATED, zeros.size(), imageCrcOf(zeros)}});
        file("bomb.smz", gzipBytes(zeros));
        forged("declared.zip", {{"BIG.SMC", image, 0, 3ull << 30, imageCrcOf(image)}});
        forged("liar.zip", {{"LIAR.SMC", deflatedZeros, Z_DEFLATED, 1u << 20, 0}});
        forged("short.zip", {{"SHORT.SMC", image, 0, image.size() + 4096, imageCrcOf(image)}});
        sparse("huge.smc", 3ull << 30);

        // Truncated archives.
        const auto whole = zipBytes({{"CUT.SMC", image}});
        file("cut.zip", slice(whole, 0, whole.size() / 2));
        file("header.zip", slice(whole, 0, 40));
        const auto gzip = gzipBytes(image);
        file("cut.smz", slice(gzip, 0, gzip.size() / 2));
        file("CUTSET.1Z", slice(gzipBytes(firstHalf), 0, 100));

        // Empty files of every kind, and a folder named like an image.
        for (const char* name : {"empty.smc", "empty.zip", "empty.smz", "EMPTY.1", "EMPTY.2"})
            file(name, {});
        fs::create_directories(root_ + "/folder.smc");
        add("folder.smc");

        // Links to devices, device nodes and FIFOs: none may be read forever or block.
        for (const auto& [name, device] :
             std::vector<std::pair<std::string, std::string>>{{"zero.smc", "/dev/zero"},
                                                              {"urandom.zip", "/dev/urandom"},
                                                              {"null.smz", "/dev/null"},
                                                              {"ZERO.1", "/dev/zero"},
                                                              {"ZERO.2", "/dev/zero"}})
            link(name, device);
        if (::mknod((root_ + "/node.smc").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0)
            add("node.smc");
        for (const char* name : {"fifo.smc", "fifo.zip", "fifo.smz", "FIFO.1", "FIFO.2"})
            if (::mkfifo((root_ + "/" + name).c_str(), 0600) == 0) add(name);

        // Link loops and links out of the tree.
        link("loop", ".");
        link("Sub/up", "..");
        link("self.smc", "self.smc");
        link("ping.smc", "pong.smc");
        link("pong.smc", "ping.smc");
        link("outside.smc", outsideFile);
        link("dangling.zip", root_ + "/nothing/here.zip");

        // Unreadable files and folders (the superuser reads them all the same).
        file("locked.smc", romBytes(22, 1, kMegabit));
        fs::permissions(root_ + "/locked.smc", fs::perms::none);
        file("Closed/inner.smc", romBytes(23, 1, kMegabit));
        fs::permissions(root_ + "/Closed", fs::perms::none);
    }

    // Gives the unreadable folder back its permissions, so that the tree can be removed.
    ~HostileLibrary() {
        std::error_code ignored;
        std::filesystem::permissions(root_ + "/Closed", std::filesystem::perms::owner_all, ignored);
    }

    const std::vector<std::string>& items() const { return items_; }

private:
    void add(const std::string& name) { items_.push_back(name); }
    void file(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = root_ + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        add(name);
    }
    void sparse(const std::string& name, uint64_t size) {
        file(name, {});
        std::filesystem::resize_file(root_ + "/" + name, size);
    }
    void zip(const std::string& name, const std::vector<Member>& members) {
        writeZip(root_ + "/" + name, members);
        add(name);
    }
    void forged(const std::string& name, const std::vector<ForgedMember>& members) {
        writeForgedZip(root_ + "/" + name, members);
        add(name);
    }
    std::vector<uint8_t> zipBytes(const std::vector<Member>& members) {
        const std::string path = root_ + "/.scratch.zip";
        writeZip(path, members);
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        std::filesystem::remove(path);
        return bytes;
    }
    void link(const std::string& name, const std::string& target) {
        std::filesystem::create_symlink(target, root_ + "/" + name);
        add(name);
    }

    std::string root_;
    std::vector<std::string> items_;
};

}  // namespace qvr::test
