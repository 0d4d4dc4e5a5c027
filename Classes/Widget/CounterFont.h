// The LED face of every coin counter (the machine's credits, total bet and win, the top bar's
// balance): one face for one quantity wherever it shows.
#pragma once

inline constexpr const char* kCounterFont = "fonts/LedDigits.ttf";
inline constexpr float kCounterFontSize = 24.0f;
