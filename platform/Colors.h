#pragma once

#include <QRgb>

namespace tolvane::color {

inline constexpr QRgb Black = qRgb(0, 0, 0);
inline constexpr QRgb Navy = qRgb(0, 0, 128);
inline constexpr QRgb Red = qRgb(255, 0, 0);
inline constexpr QRgb Green = qRgb(0, 128, 0);
inline constexpr QRgb Blue = qRgb(0, 0, 255);
inline constexpr QRgb White = qRgb(255, 255, 255);
inline constexpr QRgb Cream = qRgb(255, 251, 240);

// System colours, from the classic style's palette (see Style.h).
QRgb Window();      // window background
QRgb WindowText();  // window text
QRgb BtnFace();     // button face
QRgb ScrollBar();   // scroll-bar track

}
