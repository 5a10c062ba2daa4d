#pragma once
// What the main window's layout tells the other parts of the window: where dialog 102 puts a
// control, the two layouts of the flip, and the controls a skin speaks of, in the skin's order.
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>

#include "skin/skin_pictures.h"
#include "skin/skin_tooltips.h"
#include "ui/control_ids.h"

namespace qvr {

// The rectangle dialog 102 gives control `id`, in window pixels, in the normal layout.
QRect mainWindowControlRect(int id);

inline constexpr uint8_t kNormalLayout = 1;
inline constexpr uint8_t kFlippedLayout = 2;
// The flip moves the right-hand column, the logo with it, this far (pixels).
inline constexpr int kRightColumnFlipMove = -334;

// A skin's logo is centred here, on the control panel's area of the normal layout.
inline constexpr QPoint kLogoCentre(485, 130);

// The controls the skin's tooltip keys name, in the keys' order.
inline constexpr std::array<int, kSkinToolTipCount> kToolTipControls = {main_ids::kEmulatorGeneral,
                                                                        main_ids::kEmulatorThisGame,
                                                                        main_ids::kFrontendCfg,
                                                                        main_ids::kScan,
                                                                        main_ids::kColours,
                                                                        main_ids::kSkins,
                                                                        main_ids::kCompress,
                                                                        main_ids::kRandomGame,
                                                                        main_ids::kFlip,
                                                                        main_ids::kRomReport,
                                                                        main_ids::kShowPanel};

// The control-panel buttons in the order of their skin pictures.
inline constexpr std::array<int, kSkinButtonCount> kSkinButtons = {
    main_ids::kEmulatorGeneral, main_ids::kEmulatorThisGame,
    main_ids::kFrontendCfg,     main_ids::kScan,
    main_ids::kColours,         main_ids::kSkins,
    main_ids::kCompress,        main_ids::kRomReport,
    main_ids::kRandomGame,      main_ids::kFlip};

}  // namespace qvr
