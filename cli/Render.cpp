/*
 * Draws the charts of one curve in this process with Qt and writes them as a PNG. The platform,
 * the message handler, the style and the fonts are set up in that order before drawing, and the
 * picture is encoded in memory before the output is touched.
 */
#include "Render.h"

#include "FileOutput.h"

#include "platform/Fonts.h"
#include "platform/Style.h"
#include "window/Charts.h"

#include <QApplication>
#include <QBuffer>

#include <cstdio>
#include <stdexcept>

namespace tolvane::cli {

namespace {

ChartLayout LayoutOf(ChartChoice choice)
{
    switch (choice) {
    case ChartChoice::Curve:
        return ChartLayout::CurveOnly;
    case ChartChoice::Series:
        return ChartLayout::SeriesOnly;
    // Both leaves the switch for the return at the end, which also gives every path a result.
    case ChartChoice::Both:
        break;
    }
    return ChartLayout::Both;
}

// Qt's own notices (a missing runtime folder and the like) are no concern of
// a command-line user; only its critical messages get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}

void RenderCharts(const Curve& curve, std::uint32_t firstSeed, const Options& options)
{
    // The pictures are drawn off screen, whatever display there is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application is built, so that notices from Qt's start are filtered too.
    qInstallMessageHandler(QuietQtMessages);
    // QApplication keeps references to argc and argv, so they are declared before it and outlive
    // it.
    int argc = 1;
    char name[] = "tolvane-cli";
    char* argv[] = { name, nullptr };
    QApplication application(argc, argv);
    ApplyClassicStyle(application);
    InstallFontSubstitutes();

    std::vector<std::uint32_t> seeds;
    // Runs take consecutive seeds, wrapping past the top of 32 bits: three runs from 4294967295
    // use 4294967295, 0 and 1.
    for (int run = 0; run < options.runs; ++run)
        seeds.push_back(firstSeed + static_cast<std::uint32_t>(run));
    const QImage picture = ComposeCharts(DrawCharts(curve, seeds), LayoutOf(options.chart), options.scale);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to tell the format from, so it is named here.
    if (!picture.save(&buffer, "PNG"))
        throw std::runtime_error("cannot encode the picture as PNG");
    WriteOutput(options.out, std::string_view(png.constData(), static_cast<std::size_t>(png.size())), options.force ? Replace::Always : Replace::IfPng);
}

}
