#pragma once

#include "ExplorerModel.h"
#include "NetworkModel.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tolvane::explorer {

// One view of a lesson: the population, the number the strip moves, the
// runs drawn and, for random crowds, how many crowds the histogram draws.
struct LessonStep {
    QString label;
    // A plan, members set by hand (both data sets alike), or a bundled
    // example file (a path under the examples folder).
    std::optional<DataSetSource> plan;
    std::optional<MemberTable> members;
    QString exampleFile;
    Parameter strip = Parameter::EntrySecond;
    // Runs from these starts; the last one is animated.
    std::vector<double> starts;
    // Random crowds drawn from the plan at once (0: none).
    int crowds = 0;
    // A network instead of a well-mixed population.
    std::optional<NetworkSettings> network = std::nullopt;
};

// A lesson: a title, its views, and its text for each view. The text says
// what the class sees, what to try and one question to ask, with every
// number in it read from the model the view was applied to, never written
// in by hand.
struct Lesson {
    QString key;
    QString title;
    // One sentence for the menu and the top of the panel.
    QString summary;
    std::vector<LessonStep> steps;
    std::function<QString(const ExplorerModel& model, int step)> text;
};

// The folder of the bundled examples: installed beside the program, or the
// source tree's when it runs from its build folder.
QString ExamplesFolder();
// Zachary's karate club among the examples.
QString KarateClubPath();

// The lessons in the order of the menu: the model's lessons, then the
// bundled examples.
const std::vector<Lesson>& Lessons();

// Puts a view that needs no file into `model`: its population on data set
// 0, the runs from its starts. Returns false for an example file's view,
// which the window reads on its own thread.
bool ApplyLessonStep(ExplorerModel& model, const LessonStep& step);

// The spread of normal entries (mean 25, 100 members) at which the run from
// nobody first reaches everyone, to the hundredth: the jump the spread
// lesson shows from both sides.
double TippingSpread();

// The share of `realisations` networks of these settings that are global
// cascades (nodes beyond the seeds at least `above` % of the others):
// graphs, thresholds and seeds drawn as the companion's `scan --graph …
// --seed` draws them at the strip's value.
double ShareGlobal(const NetworkSettings& settings, int realisations, double above = 1);

// Where the random crowds of the model's plan settle from `start`: what the
// histogram shows, the same as the companion's random scan of that plan.
RandomRow ManyCrowdsOf(const ExplorerModel& model, double start, int crowds, int threads = 1);

}
