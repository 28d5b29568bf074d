#pragma once

#include "explorers/ExplorerModel.h"
#include "explorers/NetworkModel.h"
#include "lessons/LessonWords.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::explorer {

// The lessons themselves, without Qt: their populations, and the texts
// (their words from LessonWords.h) whose every number is computed from the
// population the view shows. The desktop explorer and the web page
// both read them from here.

// `text` with %1, %2 … replaced by `values` in order (each wherever it
// stands, as often as it stands).
std::string Format(std::string_view text, std::initializer_list<std::string> values);

// One view of a lesson: the population, the number the strip moves, the
// runs drawn and, for random crowds, how many crowds the histogram draws.
struct BookStep {
    Words label;
    // A plan, members set by hand (both data sets alike), or a bundled
    // example file (a path under the examples folder).
    std::optional<DataSetSource> plan;
    std::optional<MemberTable> members;
    std::string exampleFile;
    Parameter strip = Parameter::EntrySecond;
    // Runs from these starts; the last one is animated.
    std::vector<double> starts;
    // Random crowds drawn from the plan at once (0: none).
    int crowds = 0;
    // A network instead of a well-mixed population.
    std::optional<NetworkSettings> network = std::nullopt;
};

// A view's text: what the class sees, what to try, one question to ask.
struct Paragraphs {
    std::string see, tryThis, ask;
};

// The three paragraphs' headings.
const Words& SeeHeading();
const Words& TryHeading();
const Words& AskHeading();

struct BookLesson {
    std::string key;
    Words title;
    // One sentence for the menu and the top of the panel.
    Words summary;
    std::vector<BookStep> steps;
    // The text of view `step` for `model`, the view applied to it.
    std::function<Paragraphs(const ExplorerModel& model, int step, bool japanese)> text;
    // The published results the lesson shows, by the names `tolvane-cli
    // reproduce` knows them by.
    std::vector<std::string> results {};
};

// The lessons in the order of the menu: the model's lessons, then the
// bundled examples. The karate club's lesson is there when `club` is its
// graph, read from `clubPath`.
std::vector<BookLesson> MakeLessonBook(std::shared_ptr<const graph::GraphFile> club, const std::string& clubPath);

// The one way a lesson's view goes into an explorer's model, the same in
// both explorers. A view with its own population: that population on data
// set 0 (named `name`, the label as the explorer shows it), then the runs
// from its starts. A view of an example file: once the explorer has read
// the file into the model, the runs from its starts.
void ApplyView(ExplorerModel& model, const std::optional<DataSetSource>& plan, const std::optional<MemberTable>& members, const std::string& name,
    const std::vector<double>& starts);
void StartViewRuns(ExplorerModel& model, const std::vector<double>& starts);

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

// A level as the lessons write it: whole, or to the hundredth.
std::string LevelText(double level);

}
