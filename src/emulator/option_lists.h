#pragma once
// The entries behind the choice fields of GameOptions, in the order the settings dialogs show
// them: a stored value is the position of its entry, so the order is part of the file formats.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/emulator_build.h"

namespace qvr {

// player1Device, player2Device. Position 7 and above mean "Use Cfg": no switch is sent.
inline constexpr std::array<std::string_view, 8> kPlayerDeviceNames = {
    "None", "Keyboard", "Joystick", "Gamepad", "4Button", "6Button", "Sidewinder", "Use Cfg"};
inline constexpr uint8_t kUseCfgDevice = 7;

// sampleRate. Not sorted by rate: position 4 is 16000Hz.
inline constexpr std::array<std::string_view, 7> kSampleRateNames = {
    "8000Hz", "11025Hz", "22050Hz", "44100Hz", "16000Hz", "32000Hz", "48000Hz"};

// scanlines. "25%" and "50%" exist only in video mode 14.
inline constexpr std::array<std::string_view, 4> kScanlineNames = {"None", "Full", "25%", "50%"};

// videoMode of the DOS build. The blanks line the columns up in the list's font.
inline constexpr std::array<std::string_view, 15> kDosVideoModeNames = {
    "256x224x8B   (MODEQ)", "256x240x8B   (MODEQ)", "256x256x8B   (MODEQ)", "320x224x8B   (MODEX)",
    "320x240x8B   (MODEX)", "320x256x8B   (MODEX)", "640x480x16B (VESA1)",  "320x240x8B   (VESA2)",
    "320x240x16B (VESA2)",  "320x480x8B   (VESA2)", "320x480x16B (VESA2)",  "512x384x8B   (VESA2)",
    "512x384x16B (VESA2)",  "640x480x8B   (VESA2)", "640x480x16B (VESA2)"};

// videoMode of the Windows build.
inline constexpr std::array<std::string_view, 33> kWindowsVideoModeNames = {
    "256x224     R    WIN", "256x224     R    FULL", "512x448     R    WIN",
    "512x448     DR WIN",   "640x480     S    WIN",  "640x480     DS WIN",
    "640x480     DR FULL",  "640x480     DS FULL",   "640x480     S    FULL",
    "768x672     R    WIN", "768x672     DR WIN",    "800x600     S    WIN",
    "800x600     DS WIN",   "800x600     S    FULL", "800x600     DR FULL",
    "800x600     DS FULL",  "1024x768   S    WIN",   "1024x768   DS WIN",
    "1024x768   S    FULL", "1024x768   DR FULL",    "1024x768   DS FULL",
    "1024x896   R    WIN",  "1024x896   DR WIN",     "1280x960   S    WIN",
    "1280x960   DS WIN",    "1280x960   S    FULL",  "1280x960   DR FULL",
    "1280x960   DS FULL",   "1280x1024 S    WIN",    "1280x1024 DS WIN",
    "1280x1024 S    FULL",  "1280x1024 DR FULL",     "1280x1024 DS FULL"};

// The video-mode list of a build.
inline std::span<const std::string_view> videoModeNames(EmulatorBuild build) {
    if (build == EmulatorBuild::windows) return kWindowsVideoModeNames;
    return kDosVideoModeNames;
}

}  // namespace qvr
