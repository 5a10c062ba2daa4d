/*
 * Holds each option as one uint8_t field in declaration order, with its offset written beside it.
 * The static_asserts below fix the size at 79 and pin every offset, so an inserted, removed or
 * moved field stops the build instead of shifting the stored bytes. Having only one-byte members,
 * the struct has no padding, which is what lets optionBytes expose it as raw bytes and sameOptions
 * compare it with memcmp. Every field starts at 0, so a fresh record is 79 zero bytes. One record
 * type serves both as the settings' defaults and as a game's own options, which effectiveOptions
 * picks between.
 */
#pragma once
// The 79 one-byte emulator options. The record is stored byte for byte in qvr.cfg and in
// the game database, so the field order below is a file format.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qvr {

// Field values are kept as the bytes they were stored as. Nothing in this type limits their range,
// so any byte read from a file is held unchanged and written back the same.
struct GameOptions {
    // The offsets run from 0x00 to 0x4E with no gap. A field appended after the last one lengthens
    // the stored record, which the size assert of 79 catches.
    uint8_t disableColour0Mod = 0;        // 0x00
    uint8_t disableSpc700Speedhack = 0;   // 0x01
    uint8_t offByOneLineFix = 0;          // 0x02
    uint8_t disableSoundDsp = 0;          // 0x03
    uint8_t mmxCopy = 0;                  // 0x04
    // Forcing NTSC and forcing PAL are two separate bytes rather than one choice, and each is
    // stored as given.
    uint8_t forceNtscTiming = 0;          // 0x05
    uint8_t forcePalTiming = 0;           // 0x06
    uint8_t startWithDebugger = 0;        // 0x07
    uint8_t sound = 0;                    // 0x08
    uint8_t stereo = 0;                   // 0x09
    uint8_t reverseStereo = 0;            // 0x0A
    uint8_t newGraphicsEngine = 0;        // 0x0B
    uint8_t interpolation = 0;            // 0x0C
    uint8_t vsync = 0;                    // 0x0D
    uint8_t skipEnter = 0;                // 0x0E
    uint8_t force8BitSound = 0;           // 0x0F
    uint8_t disableEcho = 0;              // 0x10
    uint8_t dontSave = 0;                 // 0x11
    uint8_t scaleToFitScreen = 0;         // 0x12
    uint8_t removeBackgroundColour = 0;   // 0x13
    uint8_t noImageScale = 0;             // 0x14
    // Forcing HiROM and forcing LoROM are likewise two independent bytes, at 0x15 and 0x16.
    uint8_t forceHiRom = 0;               // 0x15
    uint8_t forceLoRom = 0;               // 0x16
    uint8_t disableMouse = 0;             // 0x17
    uint8_t uninterleaveRom = 0;          // 0x18
    uint8_t videoMode = 0;                // 0x19
    uint8_t frameskip = 0;                // 0x1A
    uint8_t autoFrameskip = 0;            // 0x1B
    uint8_t gammaCorrection = 0;          // 0x1C
    uint8_t volume = 0;                   // 0x1D
    uint8_t executePercent = 0;           // 0x1E
    uint8_t player1Device = 0;            // 0x1F
    uint8_t player2Device = 0;            // 0x20
    uint8_t sampleRate = 0;               // 0x21
    uint8_t scanlines = 0;                // 0x22
    uint8_t pl34AsPl12 = 0;               // 0x23
    uint8_t disableScreensaver = 0;       // 0x24
    uint8_t alternateTimer = 0;           // 0x25
    uint8_t saveSlots = 0;                // 0x26
    uint8_t fpsAtStart = 0;               // 0x27
    uint8_t sidewinderFix = 0;            // 0x28
    uint8_t toggledFastForward = 0;       // 0x29
    uint8_t sramCheckAndSave = 0;         // 0x2A
    uint8_t startAtLatestSave = 0;        // 0x2B
    uint8_t autoLoadSaveState = 0;        // 0x2C
    uint8_t dontSaveCurrentPath = 0;      // 0x2D
    uint8_t turbo30Hz = 0;                // 0x2E
    uint8_t gameClock = 0;                // 0x2F
    uint8_t autoLoadCheats = 0;           // 0x30
    uint8_t mmxSupport = 0;               // 0x31
    uint8_t tripleBuffer = 0;             // 0x32
    uint8_t hiResMode7 = 0;               // 0x33
    uint8_t filterEngine = 0;             // 0x34
    uint8_t oldGfxMode2 = 0;              // 0x35
    uint8_t greyscaleMode = 0;            // 0x36
    uint8_t raisePitchLevel = 0;          // 0x37
    uint8_t surroundSound = 0;            // 0x38
    uint8_t soundInterpolation = 0;       // 0x39
    uint8_t lowPassFilter = 0;            // 0x3A
    uint8_t soundBuffering = 0;           // 0x3B
    uint8_t disableNoiseSimulation = 0;   // 0x3C
    uint8_t disableSpcEmulation = 0;      // 0x3D
    uint8_t mouseWrap = 0;                // 0x3E
    uint8_t mouseShadow = 0;              // 0x3F
    uint8_t keepMenuPositions = 0;        // 0x40
    uint8_t dontSaveWindowPositions = 0;  // 0x41
    uint8_t clickEntersGui = 0;           // 0x42
    uint8_t useJoypad1 = 0;               // 0x43
    uint8_t guiEffect = 0;                // 0x44
    uint8_t transparentMessages = 0;      // 0x45
    uint8_t filteredGui = 0;              // 0x46
    uint8_t filenameDisplay = 0;          // 0x47
    uint8_t wheelMouse = 0;               // 0x48
    uint8_t trapMouseCursor = 0;          // 0x49
    uint8_t alwaysOnTop = 0;              // 0x4A
    uint8_t saveMainWindowPosition = 0;   // 0x4B
    uint8_t allowMultipleInstances = 0;   // 0x4C
    uint8_t disableGui = 0;               // 0x4D
    // The 79th byte: offset 0x4E is 78, and 78 + 1 = 79 is the size asserted below.
    uint8_t showAllExtensions = 0;        // 0x4E
};

// Counts every field at one byte each, so it fails when a field is added, removed or widened. The
// offset checks that follow fail when fields are reordered.
static_assert(sizeof(GameOptions) == 79);
// Each assert pins a field to the offset in its comment above, so the comment and the position in
// the file cannot drift apart.
static_assert(offsetof(GameOptions, disableColour0Mod) == 0x00);
static_assert(offsetof(GameOptions, disableSpc700Speedhack) == 0x01);
static_assert(offsetof(GameOptions, offByOneLineFix) == 0x02);
static_assert(offsetof(GameOptions, disableSoundDsp) == 0x03);
static_assert(offsetof(GameOptions, mmxCopy) == 0x04);
static_assert(offsetof(GameOptions, forceNtscTiming) == 0x05);
static_assert(offsetof(GameOptions, forcePalTiming) == 0x06);
static_assert(offsetof(GameOptions, startWithDebugger) == 0x07);
static_assert(offsetof(GameOptions, sound) == 0x08);
static_assert(offsetof(GameOptions, stereo) == 0x09);
static_assert(offsetof(GameOptions, reverseStereo) == 0x0A);
static_assert(offsetof(GameOptions, newGraphicsEngine) == 0x0B);
static_assert(offsetof(GameOptions, interpolation) == 0x0C);
static_assert(offsetof(GameOptions, vsync) == 0x0D);
static_assert(offsetof(GameOptions, skipEnter) == 0x0E);
static_assert(offsetof(GameOptions, force8BitSound) == 0x0F);
static_assert(offsetof(GameOptions, disableEcho) == 0x10);
static_assert(offsetof(GameOptions, dontSave) == 0x11);
static_assert(offsetof(GameOptions, scaleToFitScreen) == 0x12);
static_assert(offsetof(GameOptions, removeBackgroundColour) == 0x13);
static_assert(offsetof(GameOptions, noImageScale) == 0x14);
static_assert(offsetof(GameOptions, forceHiRom) == 0x15);
static_assert(offsetof(GameOptions, forceLoRom) == 0x16);
static_assert(offsetof(GameOptions, disableMouse) == 0x17);
static_assert(offsetof(GameOptions, uninterleaveRom) == 0x18);
static_assert(offsetof(GameOptions, videoMode) == 0x19);
static_assert(offsetof(GameOptions, frameskip) == 0x1A);
static_assert(offsetof(GameOptions, autoFrameskip) == 0x1B);
static_assert(offsetof(GameOptions, gammaCorrection) == 0x1C);
static_assert(offsetof(GameOptions, volume) == 0x1D);
static_assert(offsetof(GameOptions, executePercent) == 0x1E);
static_assert(offsetof(GameOptions, player1Device) == 0x1F);
static_assert(offsetof(GameOptions, player2Device) == 0x20);
static_assert(offsetof(GameOptions, sampleRate) == 0x21);
static_assert(offsetof(GameOptions, scanlines) == 0x22);
static_assert(offsetof(GameOptions, pl34AsPl12) == 0x23);
static_assert(offsetof(GameOptions, disableScreensaver) == 0x24);
static_assert(offsetof(GameOptions, alternateTimer) == 0x25);
static_assert(offsetof(GameOptions, saveSlots) == 0x26);
static_assert(offsetof(GameOptions, fpsAtStart) == 0x27);
static_assert(offsetof(GameOptions, sidewinderFix) == 0x28);
static_assert(offsetof(GameOptions, toggledFastForward) == 0x29);
static_assert(offsetof(GameOptions, sramCheckAndSave) == 0x2A);
static_assert(offsetof(GameOptions, startAtLatestSave) == 0x2B);
static_assert(offsetof(GameOptions, autoLoadSaveState) == 0x2C);
static_assert(offsetof(GameOptions, dontSaveCurrentPath) == 0x2D);
static_assert(offsetof(GameOptions, turbo30Hz) == 0x2E);
static_assert(offsetof(GameOptions, gameClock) == 0x2F);
static_assert(offsetof(GameOptions, autoLoadCheats) == 0x30);
static_assert(offsetof(GameOptions, mmxSupport) == 0x31);
static_assert(offsetof(GameOptions, tripleBuffer) == 0x32);
static_assert(offsetof(GameOptions, hiResMode7) == 0x33);
static_assert(offsetof(GameOptions, filterEngine) == 0x34);
static_assert(offsetof(GameOptions, oldGfxMode2) == 0x35);
static_assert(offsetof(GameOptions, greyscaleMode) == 0x36);
static_assert(offsetof(GameOptions, raisePitchLevel) == 0x37);
static_assert(offsetof(GameOptions, surroundSound) == 0x38);
static_assert(offsetof(GameOptions, soundInterpolation) == 0x39);
static_assert(offsetof(GameOptions, lowPassFilter) == 0x3A);
static_assert(offsetof(GameOptions, soundBuffering) == 0x3B);
static_assert(offsetof(GameOptions, disableNoiseSimulation) == 0x3C);
static_assert(offsetof(GameOptions, disableSpcEmulation) == 0x3D);
static_assert(offsetof(GameOptions, mouseWrap) == 0x3E);
static_assert(offsetof(GameOptions, mouseShadow) == 0x3F);
static_assert(offsetof(GameOptions, keepMenuPositions) == 0x40);
static_assert(offsetof(GameOptions, dontSaveWindowPositions) == 0x41);
static_assert(offsetof(GameOptions, clickEntersGui) == 0x42);
static_assert(offsetof(GameOptions, useJoypad1) == 0x43);
static_assert(offsetof(GameOptions, guiEffect) == 0x44);
static_assert(offsetof(GameOptions, transparentMessages) == 0x45);
static_assert(offsetof(GameOptions, filteredGui) == 0x46);
static_assert(offsetof(GameOptions, filenameDisplay) == 0x47);
static_assert(offsetof(GameOptions, wheelMouse) == 0x48);
static_assert(offsetof(GameOptions, trapMouseCursor) == 0x49);
static_assert(offsetof(GameOptions, alwaysOnTop) == 0x4A);
static_assert(offsetof(GameOptions, saveMainWindowPosition) == 0x4B);
static_assert(offsetof(GameOptions, allowMultipleInstances) == 0x4C);
static_assert(offsetof(GameOptions, disableGui) == 0x4D);
// The last check. Together with the size assert it proves that the fields fill all 79 bytes with
// no padding.
static_assert(offsetof(GameOptions, showAllExtensions) == 0x4E);

// Byte-exact view used by the file readers and writers.
inline const uint8_t* optionBytes(const GameOptions& o) {
    // Points at the first field. Because there is no padding, byte n of the view is the field at
    // offset n, so byte 0x1D is volume.
    return reinterpret_cast<const uint8_t*>(&o);
}
// The writable view lets a reader fill a record in place; each byte it writes becomes that field's
// value as it is.
inline uint8_t* optionBytes(GameOptions& o) { return reinterpret_cast<uint8_t*>(&o); }

// Two records are the same when all 79 bytes are equal.
inline bool sameOptions(const GameOptions& a, const GameOptions& b) {
    // Comparing sizeof bytes with memcmp works because the record is nothing but its 79 fields.
    // One differing byte, such as sound 0 against 1 at 0x08, makes the records differ, whatever
    // that field means.
    return std::memcmp(&a, &b, sizeof(GameOptions)) == 0;
}

}  // namespace qvr
