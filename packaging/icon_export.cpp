// Writes the program icon, drawn by the program itself, as PNG files for the desktop's icon
// theme: OUTPUT/SIZExSIZE/apps/qvr.png for each size given.
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "ui/program_art.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: qvr_icon_export OUTPUT SIZE...\n", stderr);
        return 2;
    }
    QGuiApplication application(argc, argv);
    const QString output = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(output).arg(size);
        if (size <= 0 || !QDir().mkpath(folder) ||
            !qvr::iconPixmap(qvr::IconId::program, size).save(folder + "/qvr.png", "PNG")) {
            std::fprintf(stderr, "qvr_icon_export: cannot write the %s icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
