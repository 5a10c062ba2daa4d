// qvr_demo_home: makes QVR's demo home (see demo/demo_home.h), for scripts/run.sh.
//
//   qvr_demo_home [--reset] [--standin PROGRAM] FOLDER
//
// FOLDER is made only when it holds no demo home yet; --reset makes it anew, removing only the
// files the generator made.
// PROGRAM is the interactive stand-in emulator, by default qvr_demo_standin beside this
// program. Exit codes: 0 made or already there; 1 a write or the scan failed; 2 wrong command
// line; 3 FOLDER holds files of something else and was left alone; 4 FOLDER is a demo home that
// only --reset can make usable (moved from elsewhere, or left half made).
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "demo/demo_home.h"
#include "demo/skin_colours.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "Usage: qvr_demo_home [--reset] [--standin PROGRAM] FOLDER\n";

struct Options {
    bool reset = false;
    std::string standin;
    std::string folder;
};

std::string besideThisProgram(const std::string& name) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? name : (self.parent_path() / name).string();
}

std::string absolute(const std::string& path) {
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--reset") {
            options.reset = true;
        } else if (argument == "--standin" && i + 1 < argc) {
            options.standin = argv[++i];
        } else if (options.folder.empty() && !argument.empty() && argument[0] != '-') {
            options.folder = argument;
        } else {
            return std::nullopt;
        }
    }
    if (options.folder.empty()) return std::nullopt;
    if (options.standin.empty()) options.standin = besideThisProgram("qvr_demo_standin");
    options.standin = absolute(options.standin);
    options.folder = absolute(options.folder);
    while (options.folder.size() > 1 && options.folder.back() == '/') options.folder.pop_back();
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The skin's pictures are drawn without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    using qvr::demo::DemoHomeStatus;
    const qvr::demo::DemoHomeParts parts{options->standin, qvr::demo::defaultSkinColours()};
    const qvr::demo::DemoHomeResult result =
        qvr::demo::prepareDemoHome(options->folder, parts, options->reset);
    const char* folder = options->folder.c_str();
    switch (result.status) {
        case DemoHomeStatus::created:
            std::printf("Made the demo home %s: %d games.\n", folder, result.games);
            return 0;
        case DemoHomeStatus::alreadyThere:
            std::printf("Using the demo home %s (--reset makes it anew).\n", folder);
            return 0;
        case DemoHomeStatus::notDemoHome:
            std::fprintf(stderr,
                         "qvr_demo_home: %s holds files but is no demo home; it is left alone.\n",
                         folder);
            return 3;
        case DemoHomeStatus::needsReset:
            std::fprintf(stderr,
                         "qvr_demo_home: the demo home %s cannot be used as it is: %s.\n"
                         "--reset makes it anew; your own files in it are kept.\n",
                         folder, result.failure.c_str());
            return 4;
        case DemoHomeStatus::failed:
            break;
    }
    std::fprintf(stderr, "qvr_demo_home: %s\n", result.failure.c_str());
    return 1;
}
