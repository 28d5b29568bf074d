// Moving a slider of the explorer one step, to the frame painted, against one
// repaint of the unchanged window; for 100, 10,000 and 1,000,000 members of
// an expected (quantile) crowd, on Qt's offscreen platform. The spread
// slider moves back and forth, so that every step changes the population.
// Each benchmark also reports its milliseconds: a step must stay within one
// 60 Hz frame (16.7 ms).
//
// Networks: NetworkStep/Nodes2000 draws one step of a 2,000-node random
// graph (mean degree 4, laid out, every tie and node) into a picture the
// size of a chart; NetworkSlider/Nodes100k moves the mean degree of a
// 100,000-node random graph (a new graph, thresholds, seeds and the run to
// its end), against GraphConstruction/Nodes100k (the graph alone). The
// frame is FrameBudget, a 60 Hz frame (16.7 ms) spent waiting: NetworkStep
// at or below 1× it fits a frame, NetworkSlider at or below 6× it stays
// under 100 ms.

#include "RatioReporter.h"

#include "explorer/ExplorerWindow.h"

#include "explorer/NetworkView.h"
#include "explorer/NumberControl.h"
#include "graph/Families.h"
#include "graph/Layout.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QDoubleSpinBox>
#include <QSlider>

#include <chrono>

namespace {

tolvane::explorer::ExplorerWindow* Window = nullptr;

template <typename Widget>
Widget* Named(const QString& name)
{
    for (auto* widget : Window->findChildren<Widget*>())
        if (widget->accessibleName() == name)
            return widget;
    return nullptr;
}

void SliderStep(benchmark::State& state, int members)
{
    // A plan of normal entries whatever the window shows now (a lesson's
    // ladder at first start): every repetition starts from the same place.
    Window->ShowPlan();
    auto* entryKind = Named<QComboBox>(QStringLiteral("Entry distribution"));
    auto* members_ = Window->findChild<tolvane::explorer::NumberControl*>(QStringLiteral("members"));
    auto* second = Window->findChild<tolvane::explorer::NumberControl*>(QStringLiteral("entrySecond"));
    if (!entryKind || !members_ || !second) {
        state.SkipWithError("the plan's controls are not there");
        return;
    }
    entryKind->setCurrentIndex(0);  // normal: mean and spread
    members_->Box()->setValue(members);
    QSlider* spread = second->Slider();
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
    Window->ShowPlan();
    if (auto* members = Window->findChild<tolvane::explorer::NumberControl*>(QStringLiteral("members")))
        members->Box()->setValue(100);
    QApplication::processEvents();
    for (auto _ : state)
        Window->repaint();
}
BENCHMARK(UnchangedRepaint)->Unit(benchmark::kMillisecond);

void FrameBudget(benchmark::State& state)
{
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
        while (std::chrono::steady_clock::now() < end) {
        }
    }
}
BENCHMARK(FrameBudget)->Unit(benchmark::kMillisecond);

void NetworkStep(benchmark::State& state)
{
    using namespace tolvane::explorer;
    NetworkModel model;
    NetworkSettings settings;
    settings.nodes = 2000;
    settings.number = 4;
    settings.entry.first = 12;
    model.Set(settings);
    NetworkView view(model);
    view.resize(600, 420);
    view.SetPlaces(tolvane::graph::ForceLayout(model.Graph(), 1));
    QImage picture(view.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        step = step >= model.AnimatedSteps() ? 0 : step + 1;
        view.SetStep(step);
        QPainter painter(&picture);
        view.Draw(painter, picture.size(), false);
    }
}
BENCHMARK(NetworkStep)->Name("NetworkStep/Nodes2000")->Unit(benchmark::kMillisecond);

void NetworkSlider(benchmark::State& state)
{
    using namespace tolvane::explorer;
    NetworkModel model;
    NetworkSettings settings;
    settings.nodes = 100'000;
    int tick = 0;
    for (auto _ : state) {
        settings.number = 3 + 0.01 * (tick++ % 100);
        model.Set(settings);
        benchmark::DoNotOptimize(model.Run().Final());
    }
}
BENCHMARK(NetworkSlider)->Name("NetworkSlider/Nodes100k")->Unit(benchmark::kMillisecond);

void GraphConstruction(benchmark::State& state)
{
    int tick = 0;
    for (auto _ : state) {
        const double z = 3 + 0.01 * (tick++ % 100);
        tolvane::graph::Family family = *tolvane::graph::ParseFamily("er:100000,3").family;
        family.a = z;
        const tolvane::Adjacency graph = tolvane::graph::BuildFamily(family, static_cast<std::uint64_t>(tick));
        benchmark::DoNotOptimize(graph.EdgeEnds());
    }
}
BENCHMARK(GraphConstruction)->Name("GraphConstruction/Nodes100k")->Unit(benchmark::kMillisecond);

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
    return tolvane::bench::RunWithRatios(argc, argv,
        { { "SliderStep/Members100", "UnchangedRepaint" }, { "SliderStep/Members10k", "UnchangedRepaint" }, { "SliderStep/Members1M", "UnchangedRepaint" },
            { "NetworkStep/Nodes2000", "FrameBudget" }, { "NetworkSlider/Nodes100k", "GraphConstruction/Nodes100k" },
            { "NetworkSlider/Nodes100k", "FrameBudget" } });
}
