#pragma once

#include "charts/ChartPicture.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Where everything of the main window stands, in pixels at 96 pixels per inch.
// Control rectangles are client coordinates.
namespace tolvane::layout {

inline constexpr QPoint FormPosition { 253, 72 };
inline constexpr QSize FormOuterSize { 585, 586 };

inline constexpr QRect PaintBox1 { 24, 285, ChartWidth, ChartHeight };
inline constexpr QRect PaintBox2 { 24, 21, ChartWidth, ChartHeight };
// Pictures of both charts leave the window's gap between them.
static_assert(PaintBox1.top() - (PaintBox2.top() + PaintBox2.height()) == ChartGap);
inline constexpr QPoint Label1 { 280, 160 };
inline constexpr QPoint Label2 { 288, 192 };
inline constexpr QRect Panel1 { 405, 160, 129, 113 };
inline constexpr QRect CurveBtn { 430, 166, 76, 25 };
inline constexpr QRect EndBtn { 430, 238, 76, 25 };
inline constexpr QRect Edit1 { 342, 159, 46, 20 };
inline constexpr QRect Memo1 { 288, 285, 250, 250 };
inline constexpr QRect Edit2 { 342, 191, 46, 20 };
inline constexpr QRect Calendar1 { 288, 44, 182, 96 };
inline constexpr QPoint StaticText1 { 286, 7 };
inline constexpr QRect RadioGroup1 { 288, 224, 113, 49 };
inline constexpr QRect SimBtn { 430, 198, 76, 25 };

// Font sizes in pixels.
inline constexpr int DefaultFontSize = 12;
inline constexpr int LabelFontSize = 13;
inline constexpr int HeadingFontSize = 19;
inline constexpr int MemoFontSize = 16;
inline constexpr int RadioFontSize = 13;
inline constexpr int ButtonFontSize = 13;

}
