// The model for a web page: a few C functions over the same model code the
// programs use, each taking plain text and giving back a JSON document (or
// {"error": "…"} with the model's own message). A returned text belongs to
// the caller, who gives it back with tolvane_free.
#include "model/Analysis.h"
#include "model/Errors.h"
#include "model/MemberFile.h"
#include "model/Population.h"
#include "model/ReactionCurve.h"
#include "model/Scan.h"
#include "model/Theory.h"

#include "graph/Graph.h"
#include "graph/Realisation.h"

#include "lessons/LessonBook.h"
#include "explorers/NetworkModel.h"
#include "reports/AnalysisJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// A text the page gives, put where the readers read files (the module's
// own memory) for as long as this lives: the same readers, the same checks
// and messages as for a file on a disk.
class ScratchFile {
public:
    ScratchFile(const std::string& name, const std::string& text)
        : m_path("/" + (name.find('/') == std::string::npos && !name.empty() && name[0] != '.' ? name : std::string("file.txt")))
    {
        std::FILE* out = std::fopen(m_path.c_str(), "wb");
        const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
        if ((out && std::fclose(out) != 0) || !written) {
            std::remove(m_path.c_str());
            throw std::runtime_error("not enough memory for " + name);
        }
    }
    ~ScratchFile() { std::remove(m_path.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The graph file a request gives as {"name", "text"}.
tolvane::graph::GraphFile GivenGraph(const Json& given, bool directed)
{
    const std::string name = given.value("name", std::string("graph.txt"));
    const ScratchFile file(name, given.value("text", std::string()));
    try {
        return tolvane::graph::ReadGraphFile(file.Path(), directed);
    } catch (const std::runtime_error& error) {
        // The reader names the file by where it was put, "/NAME": the page's
        // user knows it by the name they chose.
        std::string message = error.what();
        for (std::size_t at = message.find(file.Path()); at != std::string::npos; at = message.find(file.Path(), at + name.size()))
            message.replace(at, file.Path().size(), name);
        throw std::runtime_error(message);
    }
}

// Each tie of a graph once, as the pairs of its ends' ids, for a picture.
Json TiesOf(const tolvane::Adjacency& graph)
{
    Json ties = Json::array();
    for (std::uint32_t node = 0; node < graph.Nodes(); ++node)
        for (std::uint64_t at = graph.offsets[node]; at < graph.offsets[node + 1]; ++at)
            if (graph.directed || graph.seenBy[at] > node) {
                ties.push_back(graph.seenBy[at]);
                ties.push_back(node);
            }
    return ties;
}

char* Give(const Json& document)
{
    const std::string text = document.dump(-1, ' ', false, Json::error_handler_t::replace);
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

template <typename Work>
char* Answer(Work&& work)
{
    try {
        return Give(work());
    } catch (const std::exception& error) {
        return Give(Json { { "error", tolvane::DataProblemText(error, false).value_or(error.what()) } });
    }
}

tolvane::Curve CurveOf(const tolvane::MemberTable& members)
{
    tolvane::Curve curve {};
    tolvane::BuildReactionCurve(members, curve);
    return curve;
}

tolvane::Curve CurveOf(const char* dataText, int dataSet)
{
    return CurveOf(tolvane::ParseMembers(dataText ? dataText : "", dataSet));
}

// How many members enter at each level 0 … 100, and leave at each level
// 0 … 100 (those who never leave apart).
Json Thresholds(const tolvane::MemberTable& members)
{
    Json entries = Json::array(), exits = Json::array();
    std::int64_t never = 0;
    for (int level = 0; level < tolvane::EntryLevels; ++level) {
        std::int64_t entering = 0, leaving = 0;
        for (int slot = 0; slot < tolvane::ExitSlots; ++slot)
            entering += members.Count(level, slot);
        for (int entry = 0; entry < tolvane::EntryLevels; ++entry)
            leaving += members.Count(entry, level);
        never += members.Count(level, tolvane::NeverExitSlot);
        entries.push_back(entering);
        exits.push_back(leaving);
    }
    return Json { { "members", members.MemberCount() }, { "rows", members.RowCount }, { "entries", entries }, { "exits", exits }, { "never", never } };
}

Json Numbers(const tolvane::Curve& curve)
{
    Json values = Json::array();
    for (double value : curve)
        values.push_back(value);
    return values;
}

}

namespace {

// The karate club for its lesson, read from the text the page gives (the
// examples' graphs/karate.txt), through the same reader as every graph.
std::shared_ptr<const tolvane::graph::GraphFile> Club(const std::string& text)
{
    if (text.empty())
        return nullptr;
    return std::make_shared<tolvane::graph::GraphFile>(GivenGraph(Json { { "name", "karate.txt" }, { "text", text } }, false));
}

// The lessons, made once for the club the page gave.
const std::vector<tolvane::explorer::BookLesson>& Book(const std::string& clubText)
{
    static std::string madeFor;
    static std::vector<tolvane::explorer::BookLesson> book;
    static bool made = false;
    if (!made || madeFor != clubText) {
        book = tolvane::explorer::MakeLessonBook(Club(clubText), "graphs/karate.txt");
        madeFor = clubText;
        made = true;
    }
    return book;
}

const char* ParameterName(tolvane::explorer::Parameter parameter)
{
    switch (parameter) {
    case tolvane::explorer::Parameter::Members:
        return "members";
    case tolvane::explorer::Parameter::EntryFirst:
        return "entry-first";
    case tolvane::explorer::Parameter::EntrySecond:
        return "entry-second";
    case tolvane::explorer::Parameter::ExitFirst:
        return "exit-first";
    case tolvane::explorer::Parameter::ExitSecond:
        return "exit-second";
    }
    return "";
}

// A distribution as a request names it, or the request's mistake.
tolvane::Distribution DistributionOf(const std::string& key, const std::string& text, bool exit)
{
    const std::optional<tolvane::Distribution> parsed = tolvane::ParseDistribution(text, exit);
    if (!parsed)
        throw std::runtime_error(key + ": '" + text + "' is no distribution");
    return *parsed;
}

// A lesson's view applied to a model as the explorer applies it; an
// example file's view reads `exampleText`.
void Apply(tolvane::explorer::ExplorerModel& model, const tolvane::explorer::BookStep& step, const std::string& exampleText)
{
    if (step.exampleFile.empty())
        return tolvane::explorer::ApplyView(model, step.plan, step.members, step.label.en, step.starts);
    model.SetDataSet(0);
    const ScratchFile file("tolvane.txt", exampleText);
    model.OpenFile(file.Path());
    tolvane::explorer::StartViewRuns(model, step.starts);
}

Json NetworkJson(const tolvane::explorer::NetworkSettings& settings)
{
    using Settings = tolvane::explorer::NetworkSettings;
    static const char* const families[] = { "ring", "ws", "er", "regular", "ba" };
    static const char* const seeds[] = { "share", "top", "clicked" };
    Json json { { "entry", tolvane::DistributionText(settings.entry) }, { "exit", tolvane::DistributionText(settings.exit) },
        { "crowd", settings.crowd == tolvane::Crowd::Quantile ? "quantile" : "random" }, { "seeds", seeds[static_cast<int>(settings.seeds)] },
        { "seed_number", settings.seedNumber }, { "clicked", settings.clicked }, { "start_share", settings.startShare },
        { "update", settings.update == tolvane::Update::Async ? "async" : "sync" }, { "seed", settings.seed } };
    if (settings.file)
        json["file"] = settings.filePath;
    else
        json.update(Json { { "family", families[static_cast<int>(settings.family)] }, { "nodes", settings.nodes }, { "number", settings.number },
            { "rewiring", settings.rewiring } });
    static_assert(static_cast<int>(Settings::Family::Preferential) == 4 && static_cast<int>(Settings::Seeds::Clicked) == 2);
    return json;
}

}

// The explorer's network settings a request gives (see tolvane_network);
// throws with the reason for settings that make no network.
tolvane::explorer::NetworkSettings SettingsFrom(const Json& given)
{
    using Settings = tolvane::explorer::NetworkSettings;
    Settings settings;
    if (given.contains("graph_file")) {
        settings.file = std::make_shared<tolvane::graph::GraphFile>(GivenGraph(given["graph_file"], false));
        const std::string name = given["graph_file"].value("name", std::string("graph.txt"));
        settings.filePath = name;
    } else {
        static const std::pair<const char*, Settings::Family> families[] = { { "ring", Settings::Family::Ring }, { "ws", Settings::Family::SmallWorld },
            { "er", Settings::Family::Random }, { "regular", Settings::Family::Regular }, { "ba", Settings::Family::Preferential } };
        const std::string family = given.value("family", std::string("er"));
        const auto* found = std::find_if(std::begin(families), std::end(families), [&](const auto& entry) { return family == entry.first; });
        if (found == std::end(families))
            throw std::runtime_error("family: ring, ws, er, regular or ba, not '" + family + "'");
        settings.family = found->second;
        settings.nodes = given.value("nodes", settings.nodes);
        settings.number = given.value("number", settings.number);
        settings.rewiring = given.value("rewiring", settings.rewiring);
    }
    settings.entry = DistributionOf("entry", given.value("entry", std::string("const:18")), false);
    settings.exit = DistributionOf("exit", given.value("exit", std::string("never")), true);
    settings.crowd = given.value("crowd", std::string("random")) == "quantile" ? tolvane::Crowd::Quantile : tolvane::Crowd::Random;
    const std::string seeds = given.value("seeds", std::string("top"));
    settings.seeds = seeds == "share" ? Settings::Seeds::Fraction : seeds == "clicked" ? Settings::Seeds::Clicked : Settings::Seeds::TopDegree;
    settings.seedNumber = given.value("seed_number", settings.seedNumber);
    settings.clicked = given.value("clicked", std::vector<std::uint32_t> {});
    settings.startShare = given.value("start_share", 0.0);
    settings.update = given.value("update", std::string("sync")) == "async" ? tolvane::Update::Async : tolvane::Update::Sync;
    settings.seed = given.value("seed", std::uint32_t { 1 });
    settings.steps = given.value("steps", 0);
    if (const std::optional<std::string> problem = tolvane::explorer::NetworkModel::Problem(settings))
        throw std::runtime_error(*problem);
    return settings;
}

extern "C" {

// The reaction curve of a data file's data set (0 or 1) and its analysis,
// as the companion's curve and equilibria commands give them.
char* tolvane_analyse(const char* dataText, int dataSet)
{
    return Answer([&] {
        const tolvane::MemberTable members = tolvane::ParseMembers(dataText ? dataText : "", dataSet);
        const tolvane::Curve curve = CurveOf(members);
        const tolvane::Equilibria equilibria = tolvane::FindEquilibria(curve);
        Json document { { "curve", Numbers(curve) } };
        tolvane::reports::AddAnalysis(document, equilibria, tolvane::FindCrossings(curve), [](double level) { return Json(level); });
        document["thresholds"] = Thresholds(members);
        return document;
    });
}

// A run of the curve from `start` for `steps` steps, as the companion's sim
// --start gives it; with steps < 0, as the explorers show it: until it
// stands on its cycle, at least the classic 50 steps.
char* tolvane_run(const char* dataText, int dataSet, double start, int steps)
{
    return Answer([&] {
        const tolvane::Curve curve = CurveOf(dataText, dataSet);
        Json levels = Json::array();
        for (double level : tolvane::ShownRun(curve, start, std::max(steps, 0)))
            levels.push_back(level);
        return Json { { "start", start }, { "trajectory", levels } };
    });
}

// A data file made from a plan, as the companion's generate writes it:
// `plan` is {"members": N, "entry0": DIST, "exit0": DIST, "entry1": DIST,
// "exit1": DIST, "seed": S, "crowd": "random"|"quantile"}, each optional.
char* tolvane_generate(const char* plan)
{
    return Answer([&] {
        const Json given = Json::parse(plan ? plan : "{}");
        tolvane::PopulationPlan made;
        made.members = given.value("members", made.members);
        made.seed = given.value("seed", made.seed);
        const auto distribution = [&given](const char* key, bool exit, tolvane::Distribution& into) {
            if (!given.contains(key))
                return;
            into = DistributionOf(key, given[key].get<std::string>(), exit);
        };
        distribution("entry0", false, made.entry0);
        distribution("exit0", true, made.exit0);
        distribution("entry1", false, made.entry1);
        distribution("exit1", true, made.exit1);
        if (made.members < 1 || made.members > 10000000)
            throw std::runtime_error("members: from 1 to 10000000");
        const std::string crowd = given.value("crowd", std::string("random"));
        if (crowd != "random" && crowd != "quantile")
            throw std::runtime_error("crowd: random or quantile");
        return Json { { "data", tolvane::GeneratePopulation(made, crowd == "quantile" ? tolvane::Crowd::Quantile : tolvane::Crowd::Random) } };
    });
}

// Where runs settle as one number of a plan varies, as the companion's scan
// gives it: `request` is {"members": TEXT, "entry0" … "exit1": DIST (the
// varied name standing for a number in one of them), "vary": NAME, "from",
// "to", "step": TEXT, "crowd": "quantile"|"random", "repeats": N, "seed":
// S, "start": LEVEL, "data_set": 0|1}; the rows as scan --format json
// writes them.
char* tolvane_scan(const char* request)
{
    return Answer([&] {
        const Json given = Json::parse(request ? request : "{}");
        tolvane::ScanSetup scan;
        scan.plan.variable = given.value("vary", std::string());
        scan.plan.members = given.value("members", scan.plan.members);
        const char* keys[] = { "entry0", "exit0", "entry1", "exit1" };
        for (std::size_t i = 0; i < 4; ++i)
            scan.plan.distributions[i] = given.value(keys[i], scan.plan.distributions[i]);
        if (scan.plan.variable.empty() || !scan.plan.Mentions())
            throw std::runtime_error("vary: '" + scan.plan.variable + "' stands nowhere in the plan");
        std::string inexact;
        const std::optional<tolvane::ScanGrid> grid
            = tolvane::ScanGrid::Parse(given.value("from", std::string()), given.value("to", std::string()), given.value("step", std::string()), &inexact);
        if (!grid)
            throw std::runtime_error("the grid: " + (inexact.empty() ? std::string("from, to and step are numbers, step above 0") : inexact));
        scan.grid = *grid;
        if (scan.grid.Count() > 100000)
            throw std::runtime_error("the grid: at most 100,000 values here");
        scan.crowd = given.value("crowd", std::string("quantile")) == "random" ? tolvane::Crowd::Random : tolvane::Crowd::Quantile;
        scan.repeats = given.value("repeats", 1);
        if (scan.repeats < 1 || scan.repeats > 100000)
            throw std::runtime_error("repeats: from 1 to 100,000");
        scan.seed = given.value("seed", std::uint64_t { 0 });
        scan.start = given.value("start", 0.0);
        scan.dataSet = given.value("data_set", 0);
        static const char* const parts[] = { "members", "entry0", "exit0", "entry1", "exit1" };
        const auto part = [](tolvane::ScanPlan::Part which) { return std::string(parts[static_cast<int>(which)]); };
        if (const std::optional<tolvane::ScanPlanProblem> problem = tolvane::FindScanPlanProblem(scan, part))
            throw std::runtime_error((problem->part ? part(*problem->part) : std::string("vary")) + ": " + problem->why);
        const bool members = scan.plan.Mentions(tolvane::ScanPlan::Part::Members);
        const auto value = [members](double number) { return members ? Json(static_cast<std::int64_t>(number)) : Json(number); };
        Json rows = Json::array();
        if (scan.crowd == tolvane::Crowd::Quantile) {
            tolvane::RunQuantileScan(scan, [&](std::vector<tolvane::QuantileRow>& block) {
                for (const auto& row : block)
                    rows.push_back(Json { { "value", value(row.value) }, { "final", row.settling.final }, { "cycle", row.settling.cycle }, { "steps", row.settling.steps } });
            });
        } else {
            tolvane::RunRandomScan(scan, [&](std::vector<tolvane::RandomRow>& block) {
                for (const auto& row : block)
                    rows.push_back(Json { { "value", value(row.value) }, { "crowds", row.crowds }, { "mean", row.mean }, { "min", row.min }, { "q25", row.q25 },
                        { "median", row.median }, { "q75", row.q75 }, { "max", row.max }, { "share_above_half", row.shareAboveHalf }, { "histogram", row.histogram } });
            });
        }
        return Json { { "rows", rows } };
    });
}

// A run on a network, as the companion's cascade gives it: `request` is
// {"graph": FAMILY, or "graph_file": {"name": NAME, "text": TEXT},
//  "directed": bool, "entry": DIST, "exit": DIST, "crowd": "random"|
//  "quantile", "seeds": CHOICE, "start": CHOICE, "seed": S, "steps": N,
//  "settle_limit": N, "update": "sync"|"async", "changes": bool}.
// The answer: nodes, edges, levels, final, steps, period, enters and, when
// asked, the nodes that changed at each step.
char* tolvane_cascade(const char* request)
{
    return Answer([&] {
        const Json given = Json::parse(request ? request : "{}");
        tolvane::graph::NetworkPopulation population;
        std::unique_ptr<tolvane::graph::GraphFile> file;
        if (given.contains("graph_file")) {
            file = std::make_unique<tolvane::graph::GraphFile>(GivenGraph(given["graph_file"], given.value("directed", false)));
            population.file = file.get();
        } else {
            const tolvane::graph::FamilyText family = tolvane::graph::ParseFamily(given.value("graph", std::string()));
            if (!family.family)
                throw std::runtime_error("graph: " + family.problem);
            population.family = *family.family;
        }
        population.entry = DistributionOf("entry", given.value("entry", std::string()), false);
        const std::string exit = given.value("exit", std::string("never"));
        if (exit != "never")
            population.exit = DistributionOf("exit", exit, true);
        population.crowd = given.value("crowd", std::string("random")) == "quantile" ? tolvane::Crowd::Quantile : tolvane::Crowd::Random;
        const std::string seeds = given.value("seeds", std::string("count:1"));
        const std::optional<tolvane::graph::NodeChoice> seedChoice = tolvane::graph::ParseChoice(seeds, false);
        if (!seedChoice)
            throw std::runtime_error("seeds: '" + seeds + "' is no choice of nodes");
        population.seeds = *seedChoice;
        if (given.contains("start") && !given["start"].is_null()) {
            const std::string start = given["start"].get<std::string>();
            population.start = tolvane::graph::ParseChoice(start, true);
            if (!population.start)
                throw std::runtime_error("start: '" + start + "' is no random:FRACTION");
        }
        tolvane::NetworkRunSetup setup;
        if (given.contains("steps") && !given["steps"].is_null())
            setup.steps = given["steps"].get<int>();
        setup.settleLimit = given.value("settle_limit", static_cast<int>(tolvane::NetworkRunSetup::MaxSettleSteps));
        setup.update = given.value("update", std::string("sync")) == "async" ? tolvane::Update::Async : tolvane::Update::Sync;
        if ((setup.steps && (*setup.steps < 0 || *setup.steps > tolvane::NetworkRunSetup::MaxSettleSteps)) || setup.settleLimit < 1
            || setup.settleLimit > tolvane::NetworkRunSetup::MaxSettleSteps)
            throw std::runtime_error("steps: from 0 to " + std::to_string(tolvane::NetworkRunSetup::MaxSettleSteps));
        if (population.family)
            tolvane::graph::CheckMemory(tolvane::graph::FamilyBytes(*population.family), "the graph " + given.value("graph", std::string()), "use fewer nodes");

        const tolvane::graph::Realisation made = tolvane::graph::Realise(population, given.value("seed", std::uint64_t { 0 }));
        setup.orderSeed = made.orderSeed;
        std::vector<std::vector<std::uint32_t>> changes;
        if (given.value("changes", false))
            setup.changes = &changes;
        const tolvane::NetworkRun run = tolvane::RunNetwork(made.Graph(), made.thresholds, made.held, made.start, setup);
        Json levels = Json::array();
        for (double level : run.levels)
            levels.push_back(level);
        Json answer { { "nodes", made.Graph().Nodes() }, { "edges", made.Graph().Edges() }, { "levels", levels }, { "final", run.Final() },
            { "steps", run.Steps() }, { "period", run.period ? Json(*run.period) : Json(nullptr) }, { "enters", run.enters ? Json(*run.enters) : Json(nullptr) } };
        if (setup.changes)
            answer["changes"] = changes;
        // For a picture: each tie once (its ends' ids), the seeds and start
        // nodes, the names of a file's nodes; at most 2,000 nodes drawn.
        if (given.value("picture", false)) {
            const tolvane::Adjacency& graph = made.Graph();
            if (graph.Nodes() > 2000)
                throw std::runtime_error("a picture shows at most 2,000 nodes");
            answer["ties"] = TiesOf(graph);
            answer["held"] = made.held;
            answer["start"] = made.start;
            if (file)
                answer["names"] = file->names;
        }
        // What the theory of random graphs says of these runs, as the
        // explorer and the companion's scan give it (null where it does not
        // describe them).
        if (given.value("theory", false)) {
            const std::optional<tolvane::CascadeTheory> theory = tolvane::graph::PopulationTheory(population);
            answer["theory"] = theory ? Json { { "possible", theory->possible }, { "condition", theory->condition }, { "final", theory->final } } : Json(nullptr);
        }
        return answer;
    });
}

// A network as the explorer shows it: the same settings, the same code
// (NetworkModel), so the same graph, people, run, animation and theory.
// `request` is {"family": "ring"|"ws"|"er"|"regular"|"ba", "nodes": N,
// "number": R|Z|K|M, "rewiring": P, or "graph_file": {"name", "text"};
// "entry", "exit": DIST; "crowd"; "seeds": "share"|"top"|"clicked",
// "seed_number": %|K, "clicked": [ids]; "start_share": %; "update";
// "seed": S; "steps": N (0: until settled)}. The answer adds to a run's
// numbers the companion's command for the same run, and for a graph small
// enough to draw its ties, seeds and the changes of each step.
char* tolvane_network(const char* request)
{
    return Answer([&] {
        const Json given = Json::parse(request ? request : "{}");
        const tolvane::explorer::NetworkSettings settings = SettingsFrom(given);
        tolvane::explorer::NetworkModel model;
        model.Set(settings);
        const tolvane::NetworkRun& run = model.Run();
        Json levels = Json::array();
        for (double level : run.levels)
            levels.push_back(level);
        Json answer { { "nodes", model.Graph().Nodes() }, { "edges", model.Graph().Edges() }, { "levels", levels }, { "final", run.Final() },
            { "steps", run.Steps() }, { "period", run.period ? Json(*run.period) : Json(nullptr) }, { "enters", run.enters ? Json(*run.enters) : Json(nullptr) },
            { "command", model.Settings().CommandText() } };
        if (model.Pictured()) {
            answer["ties"] = TiesOf(model.Graph());
            answer["held"] = model.Held();
            answer["changes"] = model.Changes();
            if (settings.file)
                answer["names"] = settings.file->names;
        }
        const std::optional<tolvane::CascadeTheory>& theory = model.Theory();
        answer["theory"] = theory ? Json { { "possible", theory->possible }, { "condition", theory->condition }, { "final", theory->final } } : Json(nullptr);
        return answer;
    });
}

// The lessons, in English or Japanese, each view's population as the page
// sets it: a plan's numbers, members set by hand (as a data file's text),
// an example file's name, or a network's settings; the number the strip
// moves, the runs' starts, the crowds drawn. `clubText` is the examples'
// graphs/karate.txt, for the lesson on it.
char* tolvane_lessons(int japanese, const char* clubText)
{
    return Answer([&] {
        Json lessons = Json::array();
        for (const tolvane::explorer::BookLesson& lesson : Book(clubText ? clubText : "")) {
            Json steps = Json::array();
            for (const tolvane::explorer::BookStep& step : lesson.steps) {
                Json population;
                if (step.network) {
                    population = NetworkJson(*step.network);
                    population["kind"] = "network";
                } else if (!step.exampleFile.empty()) {
                    population = Json { { "kind", "example" }, { "file", step.exampleFile } };
                } else if (step.members) {
                    tolvane::explorer::ExplorerModel model;
                    Apply(model, step, {});
                    population = Json { { "kind", "members" }, { "data", model.DataFileText() } };
                } else if (step.plan) {
                    population = Json { { "kind", "plan" }, { "members", step.plan->members }, { "entry", tolvane::DistributionText(step.plan->entry) },
                        { "exit", tolvane::DistributionText(step.plan->exit) }, { "crowd", step.plan->crowd == tolvane::Crowd::Quantile ? "quantile" : "random" },
                        { "seed", step.plan->seed } };
                }
                steps.push_back(Json { { "label", step.label.In(japanese != 0) }, { "population", population }, { "strip", ParameterName(step.strip) },
                    { "starts", step.starts }, { "crowds", step.crowds } });
            }
            lessons.push_back(Json { { "key", lesson.key }, { "title", lesson.title.In(japanese != 0) }, { "summary", lesson.summary.In(japanese != 0) }, { "steps", steps } });
        }
        return Json { { "lessons", lessons }, { "headings", { tolvane::explorer::SeeHeading().In(japanese != 0), tolvane::explorer::TryHeading().In(japanese != 0),
                                                           tolvane::explorer::AskHeading().In(japanese != 0) } } };
    });
}

// A lesson view's text, its numbers computed from the view's own
// population: `request` is {"key", "step", "japanese", "example_text" (for
// an example file's view), "club_text"}.
char* tolvane_lesson_text(const char* request)
{
    return Answer([&] {
        const Json given = Json::parse(request ? request : "{}");
        const auto& book = Book(given.value("club_text", std::string()));
        const std::string key = given.value("key", std::string());
        const auto lesson = std::find_if(book.begin(), book.end(), [&](const tolvane::explorer::BookLesson& one) { return one.key == key; });
        const int step = given.value("step", 0);
        if (lesson == book.end() || step < 0 || static_cast<std::size_t>(step) >= lesson->steps.size())
            throw std::runtime_error("no lesson '" + key + "' with a view " + std::to_string(step));
        tolvane::explorer::ExplorerModel model;
        Apply(model, lesson->steps[static_cast<std::size_t>(step)], given.value("example_text", std::string()));
        const tolvane::explorer::Paragraphs text = lesson->text(model, step, given.value("japanese", false));
        return Json { { "see", text.see }, { "try", text.tryThis }, { "ask", text.ask } };
    });
}

// The strip of a network as the explorer draws it: the number it moves,
// and at each value its networks (as the companion's scan makes them),
// where their runs end and the share that went global; `repeats` networks
// a value at most. For settings of a family (a file's graph has no number
// to move).
char* tolvane_network_strip(const char* request)
{
    return Answer([&] {
        const Json given = Json::parse(request ? request : "{}");
        const tolvane::explorer::NetworkSettings settings = SettingsFrom(given);
        const std::optional<tolvane::explorer::NetworkStrip> strip = tolvane::explorer::StripOf(settings, given.value("repeats", 100));
        if (!strip)
            throw std::runtime_error("a file's graph has no number to move");
        Json points = Json::array();
        for (double value : strip->values) {
            const std::optional<tolvane::explorer::NetworkStripPoint> point = tolvane::explorer::StripPointAt(*strip, settings, value, 1);
            points.push_back(Json { { "value", value }, { "share_global", point->shareGlobal }, { "median", point->row.median }, { "q25", point->row.q25 },
                { "q75", point->row.q75 } });
        }
        return Json { { "moves", strip->moves == tolvane::explorer::NetworkStrip::Moves::Rewiring ? "rewiring" : "number" }, { "cascades", strip->cascades },
            { "repeats", strip->repeats }, { "current", strip->Current(settings) }, { "points", points } };
    });
}

// "Many networks": the network's settings as tolvane_network takes them,
// with "repeats": how many networks at the strip's value now. Where their
// runs end (the histogram of whole levels and its summary), the share that
// went global, and the companion's scan that makes the same networks.
char* tolvane_many_networks(const char* request)
{
    return Answer([&] {
        const Json given = Json::parse(request ? request : "{}");
        const tolvane::explorer::NetworkSettings settings = SettingsFrom(given);
        const int count = given.value("repeats", 100);
        if (count < 1 || count > 100000)
            throw std::runtime_error("repeats: from 1 to 100,000");
        const auto many = tolvane::explorer::ManyNetworks(settings, count, 1);
        const tolvane::RandomRow& row = many->row;
        return Json { { "crowds", row.crowds }, { "histogram", row.histogram }, { "median", row.median }, { "q25", row.q25 }, { "q75", row.q75 },
            { "share_above_half", row.shareAboveHalf }, { "share_global", many->shareGlobal }, { "command", settings.ScanText(count) } };
    });
}

void tolvane_free(char* text)
{
    std::free(text);
}

}
