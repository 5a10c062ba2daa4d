// A scan on several threads gives what a one-thread scan gives, byte for byte: the same qvr.dat,
// the same report and the same progress, for every kind of library, hostile ones included.
#include <ctime>
#include <filesystem>

#include "app/game_database.h"
#include "library/game_list.h"
#include "library/scan_fixtures.h"
#include "library/split_image.h"
#include "report/rom_report.h"
#include "rom/rom_analysis.h"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;

class ProgressLog : public ScanObserver {
public:
    void setRange(int maximum) override { calls.push_back("range " + std::to_string(maximum)); }
    void setPosition(int position) override {
        calls.push_back("position " + std::to_string(position));
    }
    void passStarted() override { calls.push_back("passStarted"); }
    void passFinished() override { calls.push_back("passFinished"); }
    void scanFinished() override { calls.push_back("scanFinished"); }
    std::vector<std::string> calls;
};

// Everything one scan leaves: its database bytes, its report and what it told the window.
struct ScanOutput {
    std::vector<uint8_t> database;
    std::string report;
    std::vector<std::string> progress;
    int games = 0;
};

ScanOutput scanWith(const TestFolder& folder, int threads) {
    const std::string home = folder.file("home" + std::to_string(threads));
    fs::remove_all(home);
    fs::create_directories(home);
    AppState app;
    app.programFolder = home;
    app.settings().romPath = folder.file("roms");
    app.settings().saveDirectory = folder.file("save");
    SharedSignals signals;
    ProgressLog progress;
    SilentMessages messages;
    ScanOutput output;
    output.games = runLibraryScan(app, signals, progress, messages, {threads}).games;
    output.database = folder.read("home" + std::to_string(threads) + "/qvr.dat");
    std::tm time{};
    time.tm_year = 124;
    time.tm_mday = 1;
    output.report = romReportText(buildGameList(app.library, app.settings()), app.library,
                                  app.settings(), time);
    output.progress = std::move(progress.calls);
    return output;
}

std::vector<uint8_t> gzipped(const std::vector<uint8_t>& data) { return gzipBytes(data); }

// Three parts of one image: the first whole, the others behind a copier header of their own.
std::vector<std::vector<uint8_t>> splitInThree(const std::vector<uint8_t>& image) {
    const auto header = slice(image, 0, kCopierHeaderSize);
    const size_t third = (image.size() - kCopierHeaderSize) / 3;
    return {slice(image, 0, kCopierHeaderSize + third),
            concat({header, slice(image, kCopierHeaderSize + third, third)}),
            concat({header, slice(image, kCopierHeaderSize + 2 * third,
                                  image.size() - kCopierHeaderSize - 2 * third)})};
}

// Every kind of file the scan meets, in several folders, with duplicates, problem archives
// and hostile names; and images larger than the working buffer before and after gzip files,
// so that how far a gzip file is read depends on what came before it.
void writeMixedLibrary(const TestFolder& folder) {
    auto rom = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        folder.write("roms/" + name, bytes);
    };
    auto zip = [&](const std::string& name, const std::vector<Member>& members) {
        writeZip(folder.file("roms/" + name), members);
    };
    const size_t beyondBuffer = kRomBufferSize + 2 * kMegabit;
    // The root: a gzip file beyond the buffer before any image has grown it.
    rom("EARLY.SMZ", gzipped(romBytes(1, 1, beyondBuffer)));
    rom("BIG.SMC", romBytes(2, 0, kRomBufferSize + kMegabit));
    rom("later/LATE.SMZ", gzipped(romBytes(3, 1, beyondBuffer + kMegabit)));
    zip("later/DECLARES.zip", {{"BIGGER.SFC", romBytes(4, 1, kRomBufferSize + 3 * kMegabit)}});
    rom("later/deeper/LAST.SMZ", gzipped(romBytes(5, 0, beyondBuffer + 2 * kMegabit)));
    for (uint32_t i = 0; i < 48; ++i) {
        const std::string folderName = std::vector<std::string>{"", "a/", "b/", "a/c/"}[i % 4];
        const auto image = romBytes(100 + i, uint8_t(i % 3), (2 + i % 5) * kMegabit, i % 4 == 0);
        switch (i % 6) {
            case 0:
                rom(folderName + "Game " + std::to_string(i) + ".smc", image);
                break;
            case 1:
                zip(folderName + "Game " + std::to_string(i) + ".zip",
                    {{"Game.sfc", image}, {"readme.txt", {'h', 'i'}}});
                break;
            case 2:
                rom(folderName + "Game " + std::to_string(i) + ".sfz", gzipped(image));
                break;
            case 3: {
                const auto parts = splitInThree(romBytes(100 + i, 1, 3 * kMegabit, true));
                for (size_t p = 0; p < parts.size(); ++p)
                    rom(folderName + "Split" + std::to_string(i) + "." + std::to_string(p + 1),
                        parts[p]);
                break;
            }
            case 4: {
                const auto parts = splitInThree(romBytes(100 + i, 0, 3 * kMegabit, true));
                zip(folderName + "Zipped split " + std::to_string(i) + ".zip",
                    {{"GAME.1", parts[0]}, {"GAME.2", parts[1]}, {"GAME.3", parts[2]}});
                break;
            }
            case 5: {
                const auto parts = splitInThree(romBytes(100 + i, 1, 3 * kMegabit, true));
                for (size_t p = 0; p < parts.size(); ++p)
                    rom(folderName + "Packed" + std::to_string(i) + "." + std::to_string(p + 1) +
                            "z",
                        gzipped(parts[p]));
                break;
            }
        }
    }
    // Duplicates across kinds.
    rom("dups/Copy A.fig", romBytes(101, 1, 3 * kMegabit));
    zip("dups/Copy B.zip", {{"COPY.SMC", romBytes(101, 1, 3 * kMegabit)}});
    rom("dups/Copy C.swc", romBytes(100, 0, 2 * kMegabit, true));
    // Problem archives.
    zip("problems/multi.zip", {{"A.SMC", romBytes(7)}, {"B.SMC", romBytes(8)}, {"C.FIG", {}}});
    zip("problems/docs.zip", {{"README.TXT", {'x'}}});
    zip("problems/onlypart2.zip", {{"GAME.2", romBytes(9)}});
    const auto image = romBytes(10);
    writeForgedZip(folder.file("roms/problems/crc.zip"),
                   {{"GAME.SMC", image, 0, image.size(), imageCrcOf(image) ^ 1u}});
    folder.write("roms/problems/junk.zip", "no zip at all");
    auto truncated = gzipped(romBytes(11));
    truncated.resize(truncated.size() / 2);
    rom("problems/TRUNC.SMZ", truncated);
    rom("problems/empty.smc", {});
    rom("problems/EMPTY.1", {});
    rom("problems/EMPTY.2", {});
    rom("problems/huge.smc", {});
    fs::resize_file(folder.file("roms/problems/huge.smc"), kMaxImageSize + 1);
    // Hostile names: line breaks, control characters, bytes that are no UTF-8, long names.
    rom("hostile/line\nbreak.smc", romBytes(12));
    rom("hostile/tab\tand\x01"
        "control.sfc",
        romBytes(13));
    rom(std::string("hostile/not utf8 \xff\xfe.smc"), romBytes(14));
    rom("hostile/" + std::string(200, 'L') + ".smc", romBytes(15));
    rom("hostile/-dash.smc", romBytes(16));
    zip("hostile/names.zip", {{"../../up.smc", romBytes(17)}, {"x/../../GAME.2", romBytes(18)}});
    zip("hostile/escape.zip", {{"../../escape/GAME.1", romBytes(19)}, {"GAME.2", romBytes(20)}});
}

TEST(ParallelScan, SameDatabaseReportAndProgressAsOneThread) {
    TestFolder folder;
    writeMixedLibrary(folder);
    fs::create_directories(folder.file("save"));
    const ScanOutput alone = scanWith(folder, 1);
    ASSERT_GT(alone.games, 60);
    // A gzip file is read as far as the working buffer reaches at that point of the scan.
    GameLibrary stored;
    ASSERT_EQ(readLibraryFile(folder.file("home1/qvr.dat"), stored, false),
              LibraryLoadResult::loaded);
    auto imageSize = [&](const std::string& name) {
        for (const auto& g : stored.games)
            if (g->fileName == name) return size_t(g->imageSize);
        return size_t(0);
    };
    EXPECT_EQ(imageSize("EARLY.SMZ"), kRomBufferSize);
    EXPECT_EQ(imageSize("LATE.SMZ"), kRomBufferSize + kMegabit);
    EXPECT_EQ(imageSize("LAST.SMZ"), kRomBufferSize + 3 * kMegabit);
    for (int round = 0; round < 2; ++round) {
        for (int threads : {2, 3, 8}) {
            SCOPED_TRACE("threads " + std::to_string(threads));
            const ScanOutput parallel = scanWith(folder, threads);
            EXPECT_EQ(parallel.games, alone.games);
            // Compared whole: a report runs to thousands of lines.
            EXPECT_TRUE(parallel.database == alone.database);
            EXPECT_TRUE(parallel.report == alone.report);
            EXPECT_TRUE(parallel.progress == alone.progress);
        }
    }
    EXPECT_TRUE(fs::is_empty(folder.file("save")));
    EXPECT_FALSE(fs::exists(folder.file("escape")));
}

}  // namespace
}  // namespace qvr::test
