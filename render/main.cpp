// tolvane-render: the drawing half of `tolvane-cli render`, kept apart so
// that the companion itself loads no Qt.
//
//     tolvane-render --scale S --chart both|curve|series [--axes] [SEED …]
//
// reads the 101 values of a reaction curve from standard input, one a line in
// the shortest form that reads back exactly, draws the charts as the window
// shows them after Curve and one Sim run for each SEED, with tick numbers and
// axis titles around them if asked, and writes them to standard output as
// PNG, the seeds in its text "Seeds".
//
//     tolvane-render --scan-plot [--scale S]
//
// reads a scan: the varied name, the title, the number of values the scan
// had (the picture may show fewer, gathered by pixel column), then one line a
// point, and draws the bifurcation picture.
//
//     tolvane-render --series-plot [--scale S]
//
// reads a title, then RUN<TAB>STEP<TAB>LEVEL lines (runs numbered from 1 in
// order), and draws each run's level over its steps.
//
//     tolvane-render --region-plot [--scale S]
//
// reads a title, the two numbers' names (across, then up), a line LOW HIGH
// BOTTOM UPPER STEP (the ranges, a tick up every STEP), then lines "cell X Y
// WIDTH HEIGHT SHARE" (a cell of the region and its share of global
// cascades, 0 … 1) and "edge Y FROM TO" (the theory's window across at the
// number Y up; TO may be inf), and draws the region.
//
// With --svg the scan's or the region's picture is written as SVG instead.
//
// Input that is not what it should be (a missing or bad number, a line too
// many) prints one line naming the input's line on standard error and exits
// with status 1, as any other failure; a malformed call exits with status 2.

#include "charts/ChartPicture.h"
#include "charts/ScanPlot.h"
#include "platform/gui/Fonts.h"

#include <QBuffer>
#include <QGuiApplication>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace tolvane;

namespace {

struct Request {
    bool svg = false;  // the scan's or the region's picture as SVG
    bool scanPlot = false;
    bool seriesPlot = false;
    bool regionPlot = false;
    int scale = 1;
    ChartChoice chart = ChartChoice::Both;
    bool axes = false;
    std::vector<std::uint32_t> seeds;
};

template <typename Number>
bool ReadNumber(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseRequest(int argc, char** argv, Request& request)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--scale" && i + 1 < argc) {
            if (!ReadNumber(argv[++i], request.scale) || request.scale < 1 || request.scale > 16)
                return false;
        } else if (argument == "--chart" && i + 1 < argc) {
            const auto chart = ChartChoiceNamed(argv[++i]);
            if (!chart)
                return false;
            request.chart = *chart;
        } else if (argument == "--axes") {
            request.axes = true;
        } else if (argument == "--scan-plot") {
            request.scanPlot = true;
        } else if (argument == "--series-plot") {
            request.seriesPlot = true;
        } else if (argument == "--region-plot") {
            request.regionPlot = true;
        } else if (argument == "--svg") {
            request.svg = true;
        } else {
            std::uint32_t seed = 0;
            if (!ReadNumber(argument, seed))
                return false;
            request.seeds.push_back(seed);
        }
    }
    return true;
}

// Reading the input: each failure names the line it is on.
class Input {
public:
    bool Next(std::string& line)
    {
        if (!std::getline(std::cin, line))
            return false;
        ++m_line;
        return true;
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::runtime_error("line " + std::to_string(m_line) + " of the input: " + what);
    }

    // Nothing but blank lines may follow.
    void ExpectEnd()
    {
        for (std::string line; Next(line);)
            if (line.find_first_not_of(" \t\r") != std::string::npos)
                Fail("more lines than expected");
    }

    long long Line() const { return m_line; }

private:
    long long m_line = 0;
};

void ReadCurve(Curve& curve)
{
    Input input;
    std::string line;
    for (double& value : curve) {
        if (!input.Next(line))
            throw std::runtime_error("the input ends after " + std::to_string(input.Line()) + " of the curve's 101 values");
        if (!ReadNumber(line, value) || !(value >= 0 && value <= 100))
            input.Fail("not a percentage 0 … 100");
    }
    input.ExpectEnd();
}

void ReadScan(QString& variable, QString& title, std::size_t& values, std::vector<ScanPoint>& points, std::optional<std::pair<double, double>>& window)
{
    reports::ScanPicture picture = reports::ReadScanPicture(std::cin);
    variable = QString::fromStdString(picture.variable);
    title = QString::fromStdString(picture.title);
    values = picture.values;
    points = std::move(picture.points);
    window = picture.window;
}

void ReadSeries(QString& title, std::vector<std::vector<QPointF>>& runs)
{
    Input input;
    std::string line;
    if (!input.Next(line))
        throw std::runtime_error("the input is empty");
    title = QString::fromStdString(line);
    while (input.Next(line)) {
        std::istringstream fields(line);
        std::string run, step, level;
        std::getline(fields, run, '\t');
        std::getline(fields, step, '\t');
        std::getline(fields, level);
        std::size_t index = 0;
        double x = 0, y = 0;
        if (!ReadNumber(run, index) || index < 1 || index > runs.size() + 1)
            input.Fail("the run is not the last run's number or the next");
        if (!ReadNumber(step, x) || !std::isfinite(x) || x < 0)
            input.Fail("the step is not a number 0 or more");
        if (!ReadNumber(level, y) || !(y >= 0 && y <= 100))
            input.Fail("the level is not a percentage 0 … 100");
        if (index > runs.size())
            runs.emplace_back();
        runs[index - 1].emplace_back(x, y);
    }
}

struct Region {
    QString title, across, up;
    double low = 0, high = 1, bottom = 0, upper = 1, step = 1;
    std::vector<RegionCell> cells;
    std::vector<std::pair<double, std::pair<double, double>>> edges;
};

void ReadRegion(Region& region)
{
    Input input;
    std::string line;
    for (QString* text : { &region.title, &region.across, &region.up }) {
        if (!input.Next(line))
            input.Fail("the title and the two numbers' names are three lines");
        *text = QString::fromStdString(line);
    }
    if (!input.Next(line))
        input.Fail("the ranges LOW HIGH BOTTOM UPPER STEP are missing");
    {
        std::istringstream fields(line);
        if (!(fields >> region.low >> region.high >> region.bottom >> region.upper >> region.step) || !(region.high > region.low)
            || !(region.upper > region.bottom) || !(region.step > 0) || (region.upper - region.bottom) / region.step > 100)
            input.Fail("the ranges are not LOW < HIGH, BOTTOM < UPPER and a STEP above 0 (at most 100 ticks)");
    }
    while (input.Next(line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "cell") {
            RegionCell cell {};
            if (!(fields >> cell.x >> cell.y >> cell.width >> cell.height >> cell.share) || !std::isfinite(cell.x) || !std::isfinite(cell.y)
                || !(cell.width > 0) || !(cell.height > 0) || !(cell.share >= 0 && cell.share <= 1))
                input.Fail("a cell is X Y WIDTH HEIGHT SHARE, the share 0 … 1");
            if (region.cells.size() >= 1000000)
                input.Fail("more than a million cells");
            region.cells.push_back(cell);
        } else if (kind == "edge") {
            double at = 0, from = 0;
            std::string to;
            if (!(fields >> at >> from >> to) || !std::isfinite(at) || !std::isfinite(from))
                input.Fail("an edge is Y FROM TO (TO a number or inf)");
            double end = std::numeric_limits<double>::infinity();
            if (to != "inf" && (!ReadNumber(to, end) || !std::isfinite(end)))
                input.Fail("an edge's TO is a number or inf");
            region.edges.push_back({ at, { from, end } });
        } else {
            input.Fail("a line is a cell or an edge");
        }
    }
}

// Qt's own notices (a missing runtime folder and the like) are no concern of
// a command-line user; only its critical messages get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::puts("tolvane-render " TOLVANE_VERSION);
        return 0;
    }
    Request request;
    if (!ParseRequest(argc, argv, request)) {
        std::fputs("tolvane-render: usage: tolvane-render --scale S --chart both|curve|series [--axes] [SEED ...] < curve, "
                   "or tolvane-render --scan-plot|--series-plot|--region-plot [--scale S] [--svg] < scan, runs or region\n",
            stderr);
        return 2;
    }
    Curve curve {};
    QString variable, title;
    std::size_t values = 0;
    std::vector<ScanPoint> points;
    std::optional<std::pair<double, double>> window;
    std::vector<std::vector<QPointF>> runs;
    Region region;
    try {
        if (request.regionPlot)
            ReadRegion(region);
        else if (request.scanPlot)
            ReadScan(variable, title, values, points, window);
        else if (request.seriesPlot)
            ReadSeries(title, runs);
        else
            ReadCurve(curve);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tolvane-render: %s\n", error.what());
        return 1;
    }

    // The pictures are drawn off screen, whatever display there is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQtMessages);
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    InstallFontSubstitutes();

    QImage picture;
    QByteArray svg;
    if (request.svg && !request.regionPlot && !request.scanPlot) {
        std::fputs("tolvane-render: --svg draws a scan's or a region's picture (--scan-plot, --region-plot)\n", stderr);
        return 2;
    }
    if (request.regionPlot) {
        picture = DrawRegionPlot(region.cells, region.low, region.high, region.bottom, region.upper, region.step, region.edges, region.across, region.up,
            region.title, request.scale, request.svg ? &svg : nullptr);
    } else if (request.scanPlot) {
        picture = DrawScanPlot(points, values, variable, title, request.scale, window, request.svg ? &svg : nullptr);
    } else if (request.seriesPlot) {
        picture = DrawSeriesPlot(runs, title, request.scale);
    } else {
        const ChartPair charts = DrawCharts(curve, request.seeds);
        picture = request.axes ? ChartsWithAxes(charts, request.chart, request.scale) : ComposeCharts(charts, request.chart, request.scale);
    }
    if (request.svg) {
        if (std::fwrite(svg.constData(), 1, static_cast<std::size_t>(svg.size()), stdout) != static_cast<std::size_t>(svg.size()) || std::fflush(stdout) != 0) {
            std::fputs("cannot hand the picture over\n", stderr);
            return 1;
        }
        return 0;
    }
    QStringList seeds;
    for (std::uint32_t seed : request.seeds)
        seeds << QString::number(seed);
    picture.setText(QStringLiteral("Seeds"), seeds.join(u' '));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        std::fputs("cannot encode the picture as PNG\n", stderr);
        return 1;
    }
    if (std::fwrite(png.constData(), 1, static_cast<std::size_t>(png.size()), stdout) != static_cast<std::size_t>(png.size()) || std::fflush(stdout) != 0) {
        std::fputs("cannot hand the picture over\n", stderr);
        return 1;
    }
    return 0;
}
