// Writes the skins that come with QVR, drawn by the program itself, as skin packages into a
// folder, for installation into share/qvr/skins: skin_export OUTPUT.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "platform/file_system.h"
#include "ui/skin_art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: qvr_skin_export OUTPUT\n", stderr);
        return 2;
    }
    QGuiApplication application(argc, argv);
    const std::string output = argv[1];
    if (!QDir().mkpath(QString::fromLocal8Bit(output))) {
        std::fprintf(stderr, "qvr_skin_export: cannot create %s\n", output.c_str());
        return 1;
    }
    for (const qvr::BundledSkin& skin : qvr::bundledSkins()) {
        const std::string path = qvr::platform::joinPath(output, skin.fileName);
        if (!qvr::writeSkinPackage(path, skin.draw())) {
            std::fprintf(stderr, "qvr_skin_export: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
