/*
 * Fixes the numeric identifiers of the controls of the main window and four dialogs, grouped by
 * dialog, and turns an identifier into the object name by which a widget is looked up. controlName
 * gives the decimal text of an identifier. findControl searches only the direct children of one
 * parent for a widget of the requested type with that name. So a control must be created directly
 * on the window that is searched, and an identifier needs to be unique only within one window,
 * which lets 1 and 2 recur across dialogs.
 */
#pragma once
// Control identifiers of the windows. Each widget's objectName is its identifier as text, so
// tests and skins find controls by these numbers.
#include <QString>
#include <QWidget>

namespace qvr {

// Main window (dialog 102).
namespace main_ids {
inline constexpr int kLaunch = 1;  // hidden default button, reached by Enter
inline constexpr int kExit = 2;    // hidden cancel button
inline constexpr int kGameList = 1000;
inline constexpr int kFrontendCfg = 1002;
inline constexpr int kInfoValues = 1003;
inline constexpr int kLibrarySize = 1006;
inline constexpr int kRomCount = 1007;
inline constexpr int kCompress = 1008;
inline constexpr int kPreview = 1009;
inline constexpr int kBackground = 1014;
inline constexpr int kInfoLegend = 1015;
inline constexpr int kShowPanel = 1016;
inline constexpr int kLibrarySizeCaption = 1017;
inline constexpr int kRomCountCaption = 1018;
inline constexpr int kRomReport = 1019;
inline constexpr int kScan = 1020;
inline constexpr int kFlip = 1024;
inline constexpr int kColours = 1032;
inline constexpr int kRandomGame = 1043;
inline constexpr int kEmulatorGeneral = 1076;
inline constexpr int kEmulatorThisGame = 1077;
inline constexpr int kProgress = 1092;
inline constexpr int kScanningCaption = 1100;
inline constexpr int kCompressingCaption = 1101;
inline constexpr int kSkins = 1111;
inline constexpr int kLogo = 1184;
}  // namespace main_ids

// Front-end configuration dialog (dialog 129).
namespace frontend_cfg_ids {
// As in the main window, 1 and 2 belong to the OK and Cancel buttons; they repeat from dialog to
// dialog because every lookup stays within one window.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kRomPath = 1001;
inline constexpr int kEmulatorExe = 1002;
inline constexpr int kExtraSwitches = 1004;
inline constexpr int kSnapshotPath = 1005;
inline constexpr int kSaveDirectory = 1006;
inline constexpr int kBmp = 1010;
inline constexpr int kPng = 1011;
inline constexpr int kPcx = 1012;
inline constexpr int kJpg = 1013;
inline constexpr int kBrowseSnapshot = 1088;
inline constexpr int kBrowseRom = 1089;
inline constexpr int kBrowseExe = 1090;
inline constexpr int kBrowseSave = 1091;
inline constexpr int kSlideshowDelay = 1123;
inline constexpr int kSlideshowDelayValue = 1124;
inline constexpr int kInternalName = 1128;
inline constexpr int kZipName = 1129;
inline constexpr int kScanAppendPrompt = 1178;
inline constexpr int kShowJapanese = 1179;
inline constexpr int kShowNonJapanese = 1180;
}  // namespace frontend_cfg_ids

// Skin dialog (dialog 139).
namespace skin_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kColoursDat = 1114;
inline constexpr int kAuthor = 1116;
inline constexpr int kSkinList = 1125;
}  // namespace skin_ids

// Colour preferences dialog (dialog 134).
namespace colour_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kRed = 1025;
inline constexpr int kGreen = 1026;
inline constexpr int kBlue = 1027;
inline constexpr int kRedValue = 1028;
inline constexpr int kGreenValue = 1029;
inline constexpr int kBlueValue = 1030;
inline constexpr int kPreview = 1031;
inline constexpr int kGamesList = 1034;
inline constexpr int kStatsLegend = 1035;
inline constexpr int kStats = 1036;
inline constexpr int kLibSizeCaption = 1037;
inline constexpr int kLibSize = 1038;
inline constexpr int kTotalRomsCaption = 1039;
inline constexpr int kTotalRoms = 1040;
inline constexpr int kBackground = 1041;
inline constexpr int kForeground = 1042;
inline constexpr int kPaste = 1105;
inline constexpr int kAllAsCurrent = 1104;
inline constexpr int kInvert = 1106;
inline constexpr int kCopy = 1107;
inline constexpr int kProgressCaption = 1121;
inline constexpr int kToolTips = 1145;
inline constexpr int kBrightnessDown = 1185;
inline constexpr int kBrightnessUp = 1186;
}  // namespace colour_ids

// About dialog (dialog 100).
namespace about_ids {
inline constexpr int kOk = 1;
inline constexpr int kWebLink = 1182;
inline constexpr int kMailLink = 1183;
}  // namespace about_ids

// Plain decimal text, e.g. 1000 becomes "1000"; a widget's objectName must be exactly this text
// for findControl to see it.
inline QString controlName(int id) { return QString::number(id); }

// The direct child of `parent` with identifier `id`, or nullptr.
template <class Widget = QWidget>
Widget* findControl(const QWidget* parent, int id) {
    // Grandchildren are skipped, so a control placed inside another child widget is not found from
    // the dialog; a name that matches a widget of another type also gives nullptr.
    return parent->findChild<Widget*>(controlName(id), Qt::FindDirectChildrenOnly);
}

}  // namespace qvr
