#pragma once
// The program's own icons, cursors and the built-in no-snapshot picture, drawn at run time.
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace qvr {

enum class IconId {
    program = 128,         // main window, About dialog
    frontendConfig = 143,  // front-end configuration dialog
    video = 144,           // emulator settings panels
    sound = 145,
    input = 146,
    system = 148,
    colours = 149,  // colour preferences
};

enum class CursorId {
    pointingHand = 147,  // over the About dialog's links; hot spot at the finger tip (6,0)
    go = 152,            // "GO!" over the snapshot preview
};

inline constexpr int kNoSnapshotWidth = 256;
inline constexpr int kNoSnapshotHeight = 223;

QPixmap iconPixmap(IconId id, int size);
QIcon programIcon(IconId id);
QCursor programCursor(CursorId id);
// Bitmap 132: 256 x 223 pixels in 256 colours (an indexed image).
QImage noSnapshotBitmap();

}  // namespace qvr
