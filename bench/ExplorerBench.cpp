// Moving a slider of the explorer one step, to the frame painted, against one
// repaint of the unchanged window; for 100, 10,000 and 1,000,000 members of
// an expected (quantile) crowd, on Qt's offscreen platform. The spread
// slider moves back and forth, so that every step changes the population.
// Each benchmark also reports its milliseconds: a step must stay within one
// 60 Hz frame (16.7 ms).

#include "RatioReporter.h"

#include "explorer/ExplorerWindow.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QSlider>

namespace {

tolvane::explorer::ExplorerWindow* Window = nullptr;

template<typename Widget>
Widget* Named(const QString& name)
{
    for (auto* widget : Window->findChildren<Widget*>())
        if (widget->accessibleName() == name)
            return widget;
    return nullptr;
}

void SliderStep(benchmark::State& state, int members)
{
    Named<QDoubleSpinBox>(QStringLiteral("Members"))->setValue(members);
    QSlider* spread = Named<QSlider>(QStringLiteral("spread"));
    QApplication::processEvents();
    int direction = 1;
    for (auto _ : state) {
        if (spread->value() >= spread->maximum() - 1 || spread->value() <= spread->minimum() + 1)
            direction = -direction;
        spread->setValue(spread->value() + direction);
        Window->repaint();
    }
}
BENCHMARK_CAPTURE(SliderStep, Members100, 100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SliderStep, Members10k, 10'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SliderStep, Members1M, 1'000'000)->Unit(benchmark::kMillisecond);

void UnchangedRepaint(benchmark::State& state)
{
    Named<QDoubleSpinBox>(QStringLiteral("Members"))->setValue(100);
    QApplication::processEvents();
    for (auto _ : state)
        Window->repaint();
}
BENCHMARK(UnchangedRepaint)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    tolvane::explorer::ExplorerWindow window;
    window.show();
    QApplication::processEvents();
    Window = &window;
    return tolvane::bench::RunWithRatios(argc, argv, { { "SliderStep/Members100", "UnchangedRepaint" }, { "SliderStep/Members10k", "UnchangedRepaint" }, { "SliderStep/Members1M", "UnchangedRepaint" } });
}
