#include "ChartPicture.h"

#include "platform/gui/Colors.h"

#include <QPainter>

namespace tolvane {

std::optional<ChartChoice> ChartChoiceNamed(std::string_view name)
{
    if (name == "both")
        return ChartChoice::Both;
    if (name == "curve")
        return ChartChoice::Curve;
    if (name == "series")
        return ChartChoice::Series;
    return std::nullopt;
}

ChartPair DrawCharts(const Curve& curve, const std::vector<std::uint32_t>& seeds)
{
    ChartPair charts { Canvas({ ChartWidth, ChartHeight }), Canvas({ ChartWidth, ChartHeight }) };
    PrepareChartCanvas(charts.curveChart);
    PrepareChartCanvas(charts.timeSeries);
    DrawEmptyChart(charts.curveChart, Chart::ReactionCurve, { ChartWidth, ChartHeight });
    DrawEmptyChart(charts.timeSeries, Chart::TimeSeries, { ChartWidth, ChartHeight });
    DrawReactionCurve(charts.curveChart, curve);
    RunPlot plot(charts.curveChart, charts.timeSeries, curve);
    for (std::uint32_t seed : seeds)
        plot.Run(seed);
    return charts;
}

QImage ComposeCharts(const ChartPair& charts, ChartChoice choice, int scale)
{
    QImage picture;
    switch (choice) {
    case ChartChoice::Curve:
        picture = charts.curveChart.Image();
        break;
    case ChartChoice::Series:
        picture = charts.timeSeries.Image();
        break;
    case ChartChoice::Both: {
        picture = QImage(ChartWidth, ChartHeight + ChartGap + ChartHeight, QImage::Format_RGB32);
        picture.fill(color::BtnFace());
        QPainter painter(&picture);
        painter.drawImage(0, 0, charts.timeSeries.Image());
        painter.drawImage(0, ChartHeight + ChartGap, charts.curveChart.Image());
        break;
    }
    }
    if (scale > 1)
        picture = picture.scaled(picture.width() * scale, picture.height() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return picture;
}

}
