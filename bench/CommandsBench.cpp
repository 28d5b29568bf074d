// The Curve and Sim commands on the bundled example, in the window on Qt's
// offscreen platform, against one full repaint of the window.

#include "RatioReporter.h"

#include "platform/widgets/Application.h"
#include "platform/gui/Fonts.h"
#include "platform/widgets/Style.h"
#include "window/Form1.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication qtApplication(qtArgc, argv);
    tolvane::ApplyClassicStyle(qtApplication);
    tolvane::InstallFontSubstitutes();
    std::filesystem::current_path(EXAMPLES_FOLDER);

    tolvane::Application application(QStringLiteral("tolvane"));
    tolvane::TForm1 form(application);
    form.show();
    QApplication::processEvents();

    // The log grows by a line each command; it is emptied now and then,
    // outside the timing, so that a long log does not weigh on the figure.
    auto emptyLogNow = [&](benchmark::State& state) {
        if (form.Memo1->blockCount() > 1000) {
            state.PauseTiming();
            form.Memo1->clear();
            state.ResumeTiming();
        }
    };
    benchmark::RegisterBenchmark("FullRepaint", [&](benchmark::State& state) {
        for (auto _ : state)
            form.repaint();
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CurveCommand", [&](benchmark::State& state) {
        for (auto _ : state) {
            form.CurveBtnClick();
            emptyLogNow(state);
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SimCommand", [&](benchmark::State& state) {
        form.CurveBtnClick();
        for (auto _ : state) {
            form.SimBtnClick();
            emptyLogNow(state);
        }
    })->Unit(benchmark::kMillisecond);
    return tolvane::bench::RunWithRatios(argc, argv, { { "CurveCommand", "FullRepaint" }, { "SimCommand", "FullRepaint" } });
}
