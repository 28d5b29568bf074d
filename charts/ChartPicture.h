#pragma once

#include "Charts.h"

#include "model/ReactionCurve.h"
#include "platform/gui/Canvas.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvane {

// The window's gap between the time series above and the curve below.
inline constexpr int ChartGap = 14;

// Which charts a picture holds.
enum class ChartChoice {
    Both,    // the time series above the curve, as in the window
    Curve,   // the curve chart alone
    Series,  // the time series alone
};

// "both", "curve" or "series".
std::optional<ChartChoice> ChartChoiceNamed(std::string_view name);

// Both charts as the window holds them after a Curve command on `curve` and
// one Sim run for each of `seeds`, in that order.
struct ChartPair {
    Canvas curveChart;
    Canvas timeSeries;
};
ChartPair DrawCharts(const Curve& curve, const std::vector<std::uint32_t>& seeds);

// The charts as one picture, laid out as in the window (time series above,
// the curve below, ChartGap pixels of the button face between them) or one
// of them alone, every pixel repeated `scale` times in both directions.
QImage ComposeCharts(const ChartPair& charts, ChartChoice choice, int scale);

// The charts, each with a margin around it that holds the tick numbers
// (every 10 % and every 10 steps) and the axis titles, drawn anti-aliased;
// the charts' own pixels stay as they are, scaled as in ComposeCharts. The
// first chart's top left corner stands at (44, 8) times the scale.
QImage ChartsWithAxes(const ChartPair& charts, ChartChoice choice, int scale);

}
