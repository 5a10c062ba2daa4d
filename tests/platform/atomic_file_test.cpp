/*
 * Checks atomic file writing: data goes to a hidden temporary file beside the target, and a commit
 * puts it in the target's place, so a failure leaves the old file whole and no temporary behind.
 * Faults such as a full disk or guessable temporary names are injected through a seam set by
 * setAtomicWriteFaultsForTesting, which holds until it is set again. removeStaleTemporaryFiles
 * clears temporaries that match the naming pattern, are old enough and are no longer held by a
 * live writer.
 */
#include "platform/atomic_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "platform/file_system.h"
#include "support/test_folder.h"

namespace qvr::platform {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

// Sorted so comparisons do not hang on directory order; it also lists the hidden dot-names the
// temporary files use, which is how the tests see that none is left.
std::vector<std::string> rawListing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Sets the seams for one test and clears them after it.
class InjectedFaults {
public:
    // The seam is set through a free function, so it outlives the test unless cleared; the
    // destructor clears it even when an ASSERT leaves the test early.
    explicit InjectedFaults(AtomicWriteFaults faults) {
        setAtomicWriteFaultsForTesting(std::move(faults));
    }
    ~InjectedFaults() { setAtomicWriteFaultsForTesting({}); }
};

// bytesPerFile caps how much any one file may take before writes fail as if the disk were full.
AtomicWriteFaults diskWithRoomFor(uint64_t bytes) {
    AtomicWriteFaults faults;
    faults.bytesPerFile = bytes;
    return faults;
}

// Backdates the modification time by age, since the stale-file sweep keeps anything younger.
void makeOld(const std::string& path, std::chrono::seconds age) {
    const auto when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - age);
    ASSERT_TRUE(setFileModified(path, when));
}

// A read-only target is still replaced, the new file is not read-only, and the listing shows no
// temporary left beside it.
TEST(WriteFileAtomically, ReplacesEvenAReadOnlyFile) {
    TestFolder dir;
    const auto file = dir.write("qvr.cfg", "old contents");
    ASSERT_TRUE(setReadOnly(file));
    const std::string data = "new";
    ASSERT_TRUE(writeFileAtomically(file, data.data(), data.size()).ok());
    EXPECT_EQ(text(dir.read("qvr.cfg")), "new");
    EXPECT_FALSE(isReadOnly(file));
    EXPECT_EQ(rawListing(dir.path()), std::vector<std::string>{"qvr.cfg"});

    // A zero-length write is no failure and creates an empty file.
    ASSERT_TRUE(writeFileAtomically(dir.file("empty"), "", 0).ok());
    EXPECT_EQ(fileSize(dir.file("empty")), 0u);
}

// Two ways of failing: a rename onto a non-empty folder gives notReplaced, a missing parent folder
// gives notCreated, and cause() gives the system's text for the error.
TEST(WriteFileAtomically, FailuresLeaveTheTargetAndNoTemporaryFileAndNameTheirCause) {
    TestFolder dir;
    dir.write("target/keep.txt", "kept");  // a non-empty folder cannot be renamed over
    const std::string data = "new";
    const WriteResult replaced = writeFileAtomically(dir.file("target"), data.data(), data.size());
    EXPECT_EQ(replaced.outcome, WriteOutcome::notReplaced);
    EXPECT_EQ(replaced.cause(), "Is a directory");
    EXPECT_EQ(text(dir.read("target/keep.txt")), "kept");
    EXPECT_EQ(rawListing(dir.path()), std::vector<std::string>{"target"});

    const WriteResult created =
        writeFileAtomically(dir.file("missing/file"), data.data(), data.size());
    EXPECT_EQ(created.outcome, WriteOutcome::notCreated);
    EXPECT_EQ(created.cause(), "No such file or directory");
}

// Replacing a file another program owns keeps what the user set up around it: its permissions,
// and a link that points at it.
TEST(WriteFileAtomically, KeepsPermissionsAndFollowsLinksWhenAsked) {
    TestFolder dir;
    const auto file = dir.write("real/zsnes.cfg", "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink(file, dir.file("zsnes.cfg"));
    const std::string data = "new";
    // Links::follow writes through the link into the real file, so the link stays a link and the
    // real file keeps its permissions.
    ASSERT_TRUE(writeFileAtomically(dir.file("zsnes.cfg"), data.data(), data.size(),
                                    Durability::flushed, Links::follow)
                    .ok());
    EXPECT_TRUE(fs::is_symlink(dir.file("zsnes.cfg")));
    EXPECT_EQ(text(dir.read("real/zsnes.cfg")), "new");
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

// QVR's own files (qvr.dat, reports, save archives) replace a link at their name: the file it
// points to, wherever it lies, is never written, and lends the new file neither its permissions
// nor a changed attribute.
TEST(WriteFileAtomically, ReplacesALinkAtItsOwnFilesName) {
    TestFolder dir;
    const auto victim = dir.write("elsewhere/victim", "someone else's");
    fs::permissions(victim, fs::perms::owner_read | fs::perms::others_read);
    fs::create_symlink(victim, dir.file("report.txt"));
    const std::string data = "report";
    // With the default arguments the link itself is replaced by a new file, and the file it
    // pointed to keeps its contents and permissions.
    ASSERT_TRUE(writeFileAtomically(dir.file("report.txt"), data.data(), data.size()).ok());
    EXPECT_FALSE(fs::is_symlink(dir.file("report.txt")));
    EXPECT_EQ(text(dir.read("report.txt")), "report");
    EXPECT_EQ(text(dir.read("elsewhere/victim")), "someone else's");
    EXPECT_EQ(fs::status(victim).permissions(), fs::perms::owner_read | fs::perms::others_read);
}

// A full disk, made with a file-size limit (which binds root too) in a child process.
TEST(WriteFileAtomically, FailedWriteLeavesTheOldFileWhole) {
    TestFolder dir;
    const auto file = dir.write("qvr.dat", "the old database");
    // The limit is set in a child so it binds no other test.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::vector<uint8_t> big(64 * 1024, 'x');
        const WriteResult result = writeFileAtomically(file, big.data(), big.size());
        // The child's result goes back through its exit status, since expectations checked in a
        // forked child never reach the parent's test report.
        _exit(result.outcome == WriteOutcome::notWritten && result.error == EFBIG ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed for the size limit";
    EXPECT_EQ(text(dir.read("qvr.dat")), "the old database");
    EXPECT_EQ(rawListing(dir.path()), std::vector<std::string>{"qvr.dat"});
}

// The injected full disk fails at every level of fill the same way a real one does.
TEST(WriteFileAtomically, InjectedFullDiskAtEveryLevelKeepsTheOldFile) {
    TestFolder dir;
    const auto file = dir.write("report.txt", "the old report");
    const std::vector<uint8_t> data(10000, 'n');
    // Each room is below the 10000 bytes written: none at all, one byte, either side of 4096, and
    // one byte short; every case must fail the same way.
    for (uint64_t room : {0ull, 1ull, 4095ull, 4096ull, 9999ull}) {
        InjectedFaults full(diskWithRoomFor(room));
        const WriteResult result = writeFileAtomically(file, data.data(), data.size());
        EXPECT_EQ(result.outcome, WriteOutcome::notWritten) << room;
        EXPECT_EQ(result.cause(), "No space left on device") << room;
        EXPECT_EQ(text(dir.read("report.txt")), "the old report") << room;
        EXPECT_EQ(rawListing(dir.path()), std::vector<std::string>{"report.txt"}) << room;
    }
    // Room equal to the data's size is enough, and the whole file lands.
    InjectedFaults roomEnough(diskWithRoomFor(data.size()));
    EXPECT_TRUE(writeFileAtomically(file, data.data(), data.size()).ok());
    EXPECT_EQ(dir.read("report.txt"), data);
}

TEST(AtomicFile, TemporaryNamesAreFreshAndRecognisable) {
    TestFolder dir;
    // 250 characters leave room only for a shortened copy of the name in the temporary name.
    const std::string longName(250, 'n');  // the temporary name must still fit
    for (const std::string& name : {std::string("qvr.dat"), longName}) {
        // Two writers to one target at once each get their own temporary file.
        AtomicFile first(dir.file(name));
        AtomicFile second(dir.file(name));
        ASSERT_TRUE(first.isOpen() && second.isOpen()) << name;
        const auto names = rawListing(dir.path());
        ASSERT_EQ(names.size(), 2u);
        EXPECT_NE(names[0], names[1]);
        for (const std::string& temporary : names) {
            EXPECT_TRUE(isTemporaryFileName(temporary)) << temporary;
            // The expected start is a dot, at most 240 characters of the name and a dot, so
            // "qvr.dat" gives ".qvr.dat." and the whole name stays within 255 characters.
            const std::string start = '.' + name.substr(0, 240) + '.';
            EXPECT_EQ(temporary.substr(0, start.size()), start) << temporary;
            EXPECT_LE(temporary.size(), 255u);
        }
    }
    // Neither writer committed, so destroying them removed both temporary files.
    EXPECT_TRUE(rawListing(dir.path()).empty());  // both abandoned
    // Rejected: no leading dot, a five-letter tag, an upper-case tag, no dot before the suffix, a
    // trailing tilde, and no name part before the tag.
    for (const char* other : {"qvr.dat.qvrtmp", ".qvr.dat.abcde.qvrtmp", ".qvr.dat.ABCDEF.qvrtmp",
                              "qvr.dat.abcdef.qvrtmp", ".qvr.dat.abcdef.qvrtmp~", ".abcdef.qvrtmp"})
        EXPECT_FALSE(isTemporaryFileName(other)) << other;
}

// A link planted where the temporary file is to go (at the name an older version always
// used, or at any name that can be guessed) is never written through, and the target never
// becomes a link.
TEST(AtomicFile, APlantedLinkIsNeverFollowed) {
    TestFolder dir;
    const auto victim = dir.write("victim.txt", "the user's file");
    fs::create_symlink(victim, dir.file("planted"));
    fs::create_symlink(dir.file("created-through-link"), dir.file("dangling"));
    const auto target = dir.write("qvr.dat", "old");
    const std::vector<std::string> names = {"planted", "dangling", "fresh"};
    AtomicWriteFaults guessable;
    // Attempt 0 returns a link to an existing file, attempt 1 a dangling link, and any later
    // attempt a free name, so the write must pass over both links to succeed.
    guessable.temporaryName = [&](const std::string&, int attempt) {
        return names[size_t(std::min(attempt, 2))];
    };
    InjectedFaults guessed(guessable);
    const std::string data = "new";
    ASSERT_TRUE(writeFileAtomically(target, data.data(), data.size()).ok());
    EXPECT_EQ(text(dir.read("victim.txt")), "the user's file");
    // Nothing was created through the dangling link, and both links are still links.
    EXPECT_FALSE(fs::exists(dir.file("created-through-link")));
    EXPECT_TRUE(fs::is_symlink(dir.file("planted")));
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling")));
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(text(dir.read("qvr.dat")), "new");
}

TEST(AtomicFile, NeverReplaceKeepsAnExistingTarget) {
    TestFolder dir;
    dir.write("taken", "first");
    AtomicFile file(dir.file("taken"));
    ASSERT_TRUE(file.write("second", 6));
    // Replace::never refuses an existing target with notReplaced and leaves its contents as they
    // were.
    EXPECT_EQ(file.commit(Replace::never).outcome, WriteOutcome::notReplaced);
    EXPECT_EQ(text(dir.read("taken")), "first");
}

TEST(StaleTemporaryFiles, OnlyOldUnheldFilesWithOurNamesGo) {
    TestFolder dir;
    // A matching old name goes; a matching new one, a name outside the pattern, a link or folder
    // with a matching name, and the temporary of a writer still at work all stay.
    const auto stale = dir.write(".qvr.dat.k3j9x0.qvrtmp", "left by a kill");
    const auto fresh = dir.write(".qvr.cfg.a1b2c3.qvrtmp", "being written a moment ago");
    const auto notOurs = dir.write("qvr.dat.qvrtmp", "someone else's");
    const auto victim = dir.write("victim", "the user's file");
    fs::create_symlink(victim, dir.file(".victim.zz99zz.qvrtmp"));
    fs::create_directory(dir.file(".folder.abcdef.qvrtmp"));
    AtomicFile live(dir.file("report.txt"));  // a writer at work, in this process
    ASSERT_TRUE(live.isOpen());
    std::string liveName;
    for (const auto& name : rawListing(dir.path()))
        if (name.rfind(".report.txt.", 0) == 0) liveName = name;
    for (const auto& path : {stale, notOurs, dir.file(liveName)})
        makeOld(path, std::chrono::hours(1));

    // The count returned is the number removed, here only the stale file.
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path()), 1);
    EXPECT_FALSE(fs::exists(stale));
    for (const auto& kept : {fresh, notOurs, victim, dir.file(liveName)})
        EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_TRUE(fs::is_symlink(dir.file(".victim.zz99zz.qvrtmp")));
    EXPECT_TRUE(fs::is_directory(dir.file(".folder.abcdef.qvrtmp")));
    // The live writer can still write and commit after the sweep passed over its temporary file.
    EXPECT_TRUE(live.write("x", 1));
    EXPECT_TRUE(live.commit(Replace::existing).ok());
}

// A writer killed part way holds no lock any more: its file goes once it is old enough.
TEST(StaleTemporaryFiles, AKilledWritersFileGoes) {
    TestFolder dir;
    int ready[2];
    // The pipe lets the parent wait until the child has written its partial temporary file before
    // listing the folder.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile file(dir.file("qvr.dat"));
        file.write("partial", 7);
        [[maybe_unused]] auto told = ::write(ready[1], "r", 1);
        // pause keeps the child alive, so its writer still holds the temporary file while the
        // parent sweeps.
        pause();
        _exit(0);
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    const auto names = rawListing(dir.path());
    ASSERT_EQ(names.size(), 1u);
    makeOld(dir.file(names[0]), std::chrono::hours(1));
    // Age alone is not enough: a file whose writer lives is kept.
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path()), 0) << "its writer still lives";
    // SIGKILL gives the child no chance to clean up, so its temporary file remains, no longer
    // held, and the next sweep removes it.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(removeStaleTemporaryFiles(dir.path()), 1);
    EXPECT_TRUE(rawListing(dir.path()).empty());
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
}  // namespace qvr::platform
