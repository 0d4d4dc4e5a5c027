// Where the machine screen places its pictures (points, y upwards from the panel's bottom-left),
// so that the panel, its reels and each machine's decorations line up.
#pragma once

namespace assetgen::panel {

inline constexpr int kWidth = 830;    // the pay line sits at width / 2 - 8 = 407, the middle reel
inline constexpr int kHeight = 694;   // the pay-line marker sits at height / 2 + 143 = 490
inline constexpr int kBodyBottom = 176;  // below it the paytable board hangs, drawn behind
inline constexpr int kReelWidth = 150;
inline constexpr int kWideReelWidth = 170;  // the dice machine's reels
inline constexpr int kReelHeight = 216;
inline constexpr int kCellHeight = 72;
// The window through which the machine's sticker shows behind the reels.
inline constexpr int kWindowLeft = 108, kWindowRight = 706, kWindowBottom = 370, kWindowTop = 612;
inline constexpr int kLabelY = 320;
inline constexpr int kLabelX[3] = {170, 405, 640};  // balance, total bet, win
inline constexpr int kButtonY = 250;
// The machine's sticker, centred at (width / 2, 460) behind the panel.
inline constexpr int kStickerWidth = 640, kStickerHeight = 320;
// The paytable board at (width / 2 + 1, 90) behind the panel; the paytable sits at (489, 81) on it.
inline constexpr int kBoardWidth = 978, kBoardHeight = 172;
inline constexpr int kPaytableWidth = 820, kPaytableHeight = 140;

}  // namespace assetgen::panel
