/*
 * Gives each control of the emulator settings dialog and of the GUI options dialog a fixed
 * integer. The rules in emulator_dialog_rules key their enabled and text maps and their hidden
 * sets on these values. Each dialog's ids live in a namespace of their own, because both dialogs
 * use 1 and 2.
 */
#pragma once
// Control identifiers of the two emulator settings dialogs. The availability rules name the
// controls they change by these numbers, and each widget's objectName is its identifier.
namespace qvr {

// Emulator settings dialog (dialog 135).
namespace emu_cfg_ids {
// Both dialogs use 1 and 2 for OK and Cancel, so an id is unique only within its own namespace.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kDisableSpc700Speedhack = 1044;
inline constexpr int kOffByOneLineFix = 1045;
// Both device lists show the entry that deviceListPosition picks, which caps the stored byte at
// kUseCfgDevice.
inline constexpr int kPlayer2Device = 1047;
inline constexpr int kPlayer1Device = 1048;
// This id and the rest of kSoundControls (stereo, sample rate, volume, the interpolation and
// low-pass groups and their choices) follow the record's sound byte at every refresh.
inline constexpr int kDisableSoundDsp = 1049;
inline constexpr int kMmxCopy = 1051;
// This, kForcePalTiming, kForceHiRom, kForceLoRom, kUninterleaveRom and kResetToDefault are hidden
// when the dialog opens in General mode.
inline constexpr int kForceNtscTiming = 1052;
inline constexpr int kForcePalTiming = 1053;
inline constexpr int kStartWithDebugger = 1054;
inline constexpr int kSound = 1057;
inline constexpr int kStereo = 1058;
inline constexpr int kReverseStereo = 1059;
// The Windows build disables this box, its label and its value box when the dialog opens.
inline constexpr int kGamma = 1061;
inline constexpr int kExecutePercent = 1062;
inline constexpr int kFrameskip = 1063;
// The selected list position picks the videoModeRule row. Modes 2, 6, 13 and 14 offer scanlines:
// mode 14 gets the first four scanline names and the others get two.
inline constexpr int kVideoMode = 1064;
inline constexpr int kSampleRate = 1065;
inline constexpr int kNewGraphicsEngine = 1066;
// Only modes 13 ("Enable EAGLE") and 14 ("Interpolation") replace its text; every other mode
// leaves the last text set. Mode 14 with a filter engine disables it.
inline constexpr int kInterpolation = 1067;
inline constexpr int kVsync = 1068;
inline constexpr int kSkipEnter = 1069;
inline constexpr int kScanlines = 1070;
inline constexpr int kForce8BitSound = 1071;
inline constexpr int kDisableEcho = 1072;
inline constexpr int kDontSave = 1073;
inline constexpr int kVolume = 1074;
inline constexpr int kSaveSlots = 1075;
// In the Windows build this is disabled at opening and again after each refresh, because the sound
// rule would otherwise enable it.
inline constexpr int kRaisePitchLevel = 1076;
// Enabled in modes 7, 8, 13 and 14.
inline constexpr int kScaleToFitScreen = 1077;
inline constexpr int kRemoveBackgroundColour = 1078;
// Enabled in modes 6, 13 and 14, and each of those modes also sets its text.
inline constexpr int kNoImageScale = 1079;
inline constexpr int kForceHiRom = 1080;
inline constexpr int kForceLoRom = 1081;
inline constexpr int kUninterleaveRom = 1082;
inline constexpr int kDisableMouse = 1083;
inline constexpr int kFrameskipValue = 1084;
inline constexpr int kGammaValue = 1085;
inline constexpr int kVolumeValue = 1086;
inline constexpr int kExecutePercentValue = 1087;
inline constexpr int kSaveSlotsValue = 1088;
inline constexpr int kSurroundSound = 1089;
inline constexpr int kVolumeLabel = 1090;
inline constexpr int kSampleRateLabel = 1091;
// The refresh enables this only while the record's frameskip is 0.
inline constexpr int kAutoFrameskip = 1093;
inline constexpr int kFrameskipLabel = 1094;
inline constexpr int kDisableColour0Mod = 1095;
inline constexpr int kPl34AsPl12 = 1096;
inline constexpr int kScanlinesLabel = 1097;
inline constexpr int kSoundBuffering = 1098;
inline constexpr int kCubicSpline = 1099;
// This, kSuperEagleEngine, kSuper2XSaiEngine and kHiResMode7 form kFilterControls, which are
// enabled only in video mode 14.
inline constexpr int kTwoXSaiEngine = 1100;
inline constexpr int kSuperEagleEngine = 1101;
inline constexpr int kSaveSlotsLabel = 1102;
inline constexpr int kSuper2XSaiEngine = 1103;
inline constexpr int kOldGfxMode2 = 1104;
inline constexpr int kResetToDefault = 1105;
inline constexpr int kHiResMode7 = 1106;
// Enabled in modes 7, 8, 13 and 14, but mode 14 with a non-zero filter engine disables it again.
inline constexpr int kTripleBuffer = 1107;
inline constexpr int kStartAtLatestSave = 1108;
inline constexpr int kAutoLoadSaveState = 1109;
inline constexpr int kSramCheckAndSave = 1110;
// The Windows build relabels this box "High priority mode" at opening; it still edits the same
// field.
inline constexpr int kSidewinderFix = 1111;
inline constexpr int kAutoLoadCheats = 1113;
inline constexpr int kTurbo30Hz = 1114;
inline constexpr int kGameClock = 1115;
inline constexpr int kDontSaveCurrentPath = 1116;
inline constexpr int kToggledFastForward = 1117;
inline constexpr int kFpsAtStart = 1118;
inline constexpr int kGuiOptions = 1130;
inline constexpr int kGreyscaleMode = 1146;
// This and kAlternateTimer are disabled at opening for the DOS build.
inline constexpr int kDisableScreensaver = 1153;
inline constexpr int kAlternateTimer = 1154;
inline constexpr int kGaussian = 1155;
inline constexpr int kEightPoint = 1157;
inline constexpr int kSimpleFilter = 1158;
inline constexpr int kDynamicFilter = 1159;
inline constexpr int kHiQualityFilter = 1160;
inline constexpr int kInterpolationGroup = 1162;
inline constexpr int kLowPassFilterGroup = 1163;
inline constexpr int kGammaLabel = 1164;
inline constexpr int kDisableNoiseSimulation = 1165;
inline constexpr int kDisableSpcEmulation = 1166;
inline constexpr int kMmxSupport = 1177;
}  // namespace emu_cfg_ids

// Emulator GUI options dialog (dialog 140).
namespace emu_gui_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kShowAllExtensions = 1055;
inline constexpr int kDisableGui = 1060;
inline constexpr int kMouseWrap = 1131;
inline constexpr int kMouseShadow = 1132;
inline constexpr int kKeepMenuPositions = 1133;
inline constexpr int kSaveWindowPositions = 1134;
inline constexpr int kClickEntersGui = 1135;
inline constexpr int kUseJoypad1 = 1136;
inline constexpr int kSnowEffect = 1137;
inline constexpr int kWaterEffect = 1138;
inline constexpr int kTransparentMessages = 1139;
inline constexpr int kFilteredGui = 1140;
inline constexpr int kResetToDefault = 1141;
// This, kSnesHeaderName, kWin95LongFilename and kFilenameGroup are hidden for the Windows build.
inline constexpr int kNormal83 = 1142;
inline constexpr int kSnesHeaderName = 1143;
inline constexpr int kWin95LongFilename = 1144;
// This, kAlwaysOnTop, kAllowMultipleInstances, kSaveMainWindowPosition, kTrapMouseCursor and
// kMainWindowGroup are hidden for the DOS build.
inline constexpr int kWheelMouse = 1167;
inline constexpr int kTrapMouseCursor = 1168;
inline constexpr int kMainWindowGroup = 1169;
inline constexpr int kAlwaysOnTop = 1173;
inline constexpr int kSaveMainWindowPosition = 1174;
inline constexpr int kAllowMultipleInstances = 1175;
inline constexpr int kFilenameGroup = 1176;
}  // namespace emu_gui_ids

}  // namespace qvr
