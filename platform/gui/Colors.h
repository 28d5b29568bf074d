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

// System colours of the classic look; the classic style's palette (see
// platform/widgets/Style.h) is made of the same colours.
inline constexpr QRgb Window() { return qRgb(255, 255, 255); }   // window background
inline constexpr QRgb WindowText() { return qRgb(0, 0, 0); }     // window text
inline constexpr QRgb BtnFace() { return qRgb(212, 208, 200); }  // button face
// The classic scroll-bar track is a checkerboard of the light and the face
// colour; this is their average, the palette's midlight.
inline constexpr QRgb ScrollBar() { return qRgb(233, 231, 227); }

}
