/*
 * Turns one set of network settings into text, into a graph with its run, and into summaries over
 * many graphs. The settings are written as option texts, and Population parses the family and seed
 * texts back, so the command line shown and the graph drawn come from one wording.
 * NetworkModel::Set checks the settings, makes or redraws the graph, runs it and records the
 * changes that StateAt replays. StripOf chooses the values of a scan, StripPointAt runs the graphs
 * at one of them and ManyNetworks does so at the present settings, both summing up through
 * RowOfFinals.
 */
#include "explorers/NetworkModel.h"
#include "graph/GraphFiles.h"

#include "model/Decimal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tolvane::explorer {

// Gives a file's path, or the family in the form ParseFamily reads: a small world of 1000 nodes
// with number 10 and rewiring 0.1 is ws:1000,10,0.1. Set also compares this text to tell whether
// the graph must be made anew, so whatever shapes a family's ties has to appear in it.
std::string NetworkSettings::FamilyText() const
{
    if (file)
        return filePath;
    const std::string n = std::to_string(nodes), a = ShortestDecimal(number);
    switch (family) {
    case Family::Ring:
        return "ring:" + n + "," + a;
    case Family::SmallWorld:
        return "ws:" + n + "," + a + "," + ShortestDecimal(rewiring);
    case Family::Random:
        return "er:" + n + "," + a;
    case Family::Regular:
        return "regular:" + n + "," + a;
    case Family::Preferential:
        return "ba:" + n + "," + a;
    }
    return {};
}

std::string NetworkSettings::SeedsText() const
{
    switch (seeds) {
    case Seeds::Fraction:
        // seedNumber is a percentage here and a count of nodes below: 5 gives random:0.05, while
        // top-degree takes it as 5 nodes and cuts off a fraction.
        return "random:" + ShortestDecimal(seedNumber / 100);
    case Seeds::TopDegree:
        return "top-degree:" + std::to_string(static_cast<long long>(seedNumber));
    case Seeds::Clicked:
        break;
    }
    if (clicked.empty())
        return "count:0";
    // A family's nodes by their ids; a file's by their names, as the
    // companion reads a list on a file's graph (a name with a comma, a
    // quote or a blank in double quotes).
    std::string list = "nodes:";
    for (std::size_t i = 0; i < clicked.size(); ++i) {
        if (i > 0)
            list += ',';
        if (!file || clicked[i] >= file->names.size()) {
            list += std::to_string(clicked[i]);
            continue;
        }
        const std::string& name = file->names[clicked[i]];
        if (name.find_first_of(",\" \t") == std::string::npos) {
            list += name;
            continue;
        }
        list += '"';
        for (const char c : name) {
            // A quote inside a name is doubled, so a "b" becomes "a ""b""".
            if (c == '"')
                list += '"';
            list += c;
        }
        list += '"';
    }
    return list;
}

std::string NetworkSettings::EntryText() const
{
    return entryCount ? "count:" + std::to_string(*entryCount) : DistributionText(entry);
}

// Dereferences what the parsers return without a check, so the settings must have passed
// NetworkModel::Problem. The population gets a plain pointer to the file's graph and may be used
// only while the settings' file is alive.
graph::NetworkPopulation NetworkSettings::Population() const
{
    graph::NetworkPopulation population;
    if (file)
        population.file = file.get();
    else
        population.family = *graph::ParseFamily(FamilyText()).family;
    population.entry = entryCount ? Distribution { Distribution::Kind::Constant, 0 } : entry;
    population.entryCount = entryCount;
    if (exit.kind != Distribution::Kind::Never)
        population.exit = exit;
    population.crowd = crowd;
    population.seeds = *graph::ParseChoice(SeedsText(), false);
    if (startShare > 0)
        population.start = *graph::ParseChoice("random:" + ShortestDecimal(startShare / 100), true);
    return population;
}

NetworkRunSetup NetworkSettings::Rule() const
{
    NetworkRunSetup rule;
    rule.update = update;
    rule.share = update == Update::Partial ? updateShare : 1;
    // True when nobody can leave, the update is synchronous and no share is in at the start. Such
    // a run keeps the default settling limit; the others get ShownSteps as theirs, unless steps
    // fixes the length.
    const bool grows = exit.kind == Distribution::Kind::Never && update == Update::Sync && startShare <= 0;
    if (steps > 0)
        rule.steps = steps;
    else if (!grows)
        rule.settleLimit = ShownSteps;
    return rule;
}

namespace {

// " --steps N" or " --settle-limit N" where the run is not the companion's
// default (until settled, at most 100,000 steps).
std::string RuleText(const NetworkRunSetup& rule)
{
    if (rule.steps)
        return " --steps " + std::to_string(*rule.steps);
    if (rule.settleLimit != NetworkRunSetup::MaxSettleSteps)
        return " --settle-limit " + std::to_string(rule.settleLimit);
    return {};
}

}

std::string NetworkSettings::CommandText() const
{
    // An exit of Never, a crowd other than quantile, a zero start share and a synchronous update
    // add no option. Steps and settling limit come from Rule, the same one Set runs by.
    std::string command = (file ? "tolvane-cli cascade --graph-file " : "tolvane-cli cascade --graph ") + FamilyText() + " --entry " + EntryText();
    if (exit.kind != Distribution::Kind::Never)
        command += " --exit " + DistributionText(exit);
    if (crowd == Crowd::Quantile)
        command += " --crowd quantile";
    command += " --seeds " + SeedsText();
    if (startShare > 0)
        command += " --start random:" + ShortestDecimal(startShare / 100);
    if (update != Update::Sync)
        command += " --update " + UpdateText(update, updateShare);
    return command + RuleText(Rule()) + " --seed " + std::to_string(seed);
}

std::string NetworkSettings::ScanText(int count) const
{
    if (file)
        return "tolvane-cli cascade --graph-file " + filePath + " … --runs " + std::to_string(count) + " (a scan takes no graph file)";
    NetworkStrip strip = *StripOf(*this, count);
    strip.repeats = count;
    return strip.ScanText(*this, strip.Current(*this));
}

double NetworkSettings::ScanValue() const
{
    const auto strip = StripOf(*this, 1);
    return strip ? strip->Current(*this) : 0;
}

NetworkSettings NetworkStrip::At(const NetworkSettings& settings, double value) const
{
    NetworkSettings at = settings;
    (moves == Moves::Rewiring ? at.rewiring : at.number) = value;
    return at;
}

double NetworkStrip::Current(const NetworkSettings& settings) const
{
    return moves == Moves::Rewiring ? settings.rewiring : settings.number;
}

std::string NetworkStrip::ScanText(const NetworkSettings& settings, double value) const
{
    // The family's text with the moved number written as its letter.
    const NetworkSettings at = At(settings, value);
    std::string family = at.FamilyText();
    const std::string letter = moves == Moves::Rewiring ? "P" : settings.family == NetworkSettings::Family::Random ? "Z"
        : settings.family == NetworkSettings::Family::Regular                                                      ? "K"
        : settings.family == NetworkSettings::Family::Preferential                                                 ? "M"
                                                                                                                   : "R";
    // Takes the family text apart at its commas to put a letter for the moved number:
    // ws:1000,10,0.1 gives 1000, 10 and 0.1, and with the rewiring moved the last becomes P, so
    // the option reads ws:1000,10,P. The number of nodes is parts[0] and is never replaced.
    const std::size_t colon = family.find(':');
    std::vector<std::string> parts;
    for (std::size_t from = colon + 1;;) {
        const std::size_t comma = family.find(',', from);
        parts.push_back(family.substr(from, comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    parts[moves == Moves::Rewiring ? 2 : 1] = letter;
    family = family.substr(0, colon + 1) + parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i)
        family += "," + parts[i];
    const std::string text = ShortestDecimal(value);
    // The range starts and ends at the same value, as in P=0.1:0.1:1, so the scan covers this one
    // value.
    std::string command = "tolvane-cli scan --graph " + family + " --vary " + letter + "=" + text + ":" + text + ":1 --entry0 " + at.EntryText();
    if (at.exit.kind != Distribution::Kind::Never)
        command += " --exit0 " + DistributionText(at.exit);
    command += at.crowd == Crowd::Quantile ? " --crowd quantile" : " --crowd random";
    command += " --seeds " + at.SeedsText();
    if (at.update != Update::Sync)
        command += " --update " + UpdateText(at.update, at.updateShare);
    if (at.startShare > 0)
        command += " --start random:" + ShortestDecimal(at.startShare / 100);
    return command + RuleText(at.Rule()) + " --repeats " + std::to_string(repeats) + " --seed " + std::to_string(at.seed);
}

std::optional<NetworkStrip> StripOf(const NetworkSettings& settings, int repeats)
{
    if (settings.file)
        return std::nullopt;
    using Family = NetworkSettings::Family;
    NetworkStrip strip;
    if (settings.family == Family::SmallWorld) {
        // The share rewired, from a few shortcuts to every tie: most of
        // what happens is below a tenth.
        strip.moves = NetworkStrip::Moves::Rewiring;
        strip.logarithmic = true;
        strip.values = { 0.001, 0.002, 0.005, 0.01, 0.02, 0.03, 0.05, 0.07, 0.1, 0.2, 0.3, 0.5, 1 };
    } else if (settings.family == Family::Random) {
        // Halves up to 10 for the mean degree.
        for (int i = 1; i <= 20; ++i)
            strip.values.push_back(0.5 * i);
    } else {
        // Whole numbers up to 12, as far as the nodes allow.
        const double high = settings.family == Family::Regular ? 40 : 20;
        // A value the family cannot take with this many nodes is left out, as Problem judges it,
        // so the list may be shorter than 12 or empty.
        for (int i = 1; i <= std::min(12.0, high); ++i)
            if (!NetworkModel::Problem(strip.At(settings, i)))
                strip.values.push_back(i);
    }
    strip.cascades = settings.exit.kind == Distribution::Kind::Never && settings.startShare == 0;
    strip.small = settings.nodes < static_cast<std::int64_t>(graph::SmallForGlobal);
    // Enough networks a value to tell the share, few enough for a large
    // graph to be done in seconds.
    const double work = static_cast<double>(settings.nodes) * static_cast<double>(std::max<std::size_t>(strip.values.size(), 1));
    // Aims at 4 million nodes in all: 1000 nodes at 13 values give 4e6 / 13000, so 307 repeats,
    // cut to the number asked for; 100,000 nodes give 3, raised to 4. The 1e9 keeps the quotient
    // within int for the cast.
    strip.repeats = std::clamp(static_cast<int>(std::min(4e6 / work, 1e9)), 4, std::max(4, repeats));
    return strip;
}

std::optional<NetworkStripPoint> StripPointAt(const NetworkStrip& strip, const NetworkSettings& settings, double value, int threads, const std::atomic<bool>* stop)
{
    const NetworkSettings at = strip.At(settings, value);
    std::vector<double> beyond;
    std::vector<std::vector<double>> cycles;
    const auto finals = graph::RealisationFinals(at.Population(), at.Rule(), at.seed, value, strip.repeats, threads, stop, nullptr, &beyond,
        strip.cascades ? nullptr : &cycles);
    if (!finals)
        return std::nullopt;
    NetworkStripPoint point;
    point.value = value;
    point.levels = CycleShares(cycles, finals->size());
    int global = 0;
    for (double joined : beyond)
        global += graph::GlobalCascade(joined, 1);
    point.shareGlobal = static_cast<double>(global) / static_cast<double>(std::max<std::size_t>(finals->size(), 1));
    point.row = RowOfFinals(*finals, graph::NodesOf(at.Population()));
    return point;
}

RandomRow RowOfFinals(std::vector<double> finals, std::int64_t nodes)
{
    RandomRow row {};
    // Sorted before SummariseFinals reads them; the parameter is a copy, so the caller's order is
    // kept. Without finals the row stays all zeros.
    std::sort(finals.begin(), finals.end());
    row.crowds = static_cast<int>(finals.size());
    if (finals.empty())
        return row;
    // One bin for each whole per cent: 49.5 rounds to 50, and the clamp keeps the index within 0 …
    // 100.
    for (double final : finals)
        ++row.histogram[static_cast<std::size_t>(std::clamp(std::lround(final), 0L, 100L))];
    const graph::FinalsSummary summary = graph::SummariseFinals(finals, nodes);
    row.mean = summary.mean;
    row.min = static_cast<int>(std::lround(summary.min));
    row.max = static_cast<int>(std::lround(summary.max));
    row.q25 = summary.q25;
    row.median = summary.median;
    row.q75 = summary.q75;
    row.shareAboveHalf = summary.shareAboveHalf;
    return row;
}

std::optional<ManyNetworksRow> ManyNetworks(const NetworkSettings& settings, int count, int threads, const std::atomic<bool>* stop,
    std::atomic<std::int64_t>* finished)
{
    const graph::NetworkPopulation population = settings.Population();
    std::vector<double> beyond;
    const auto finals = graph::RealisationFinals(population, settings.Rule(), settings.seed, settings.ScanValue(), count, threads, stop, finished, &beyond);
    if (!finals)
        return std::nullopt;
    ManyNetworksRow many;
    many.row = RowOfFinals(*finals, graph::NodesOf(population));
    int global = 0;
    for (double joined : beyond)
        global += graph::GlobalCascade(joined, 1);
    many.shareGlobal = static_cast<double>(global) / static_cast<double>(std::max<std::size_t>(finals->size(), 1));
    return many;
}

// Returns the first problem found as a phrase, or nothing when there is none. Set throws it, and
// StripOf uses it to sift the values of a strip.
std::optional<std::string> NetworkModel::Problem(const NetworkSettings& settings)
{
    if (settings.entryCount && (*settings.entryCount < 0 || *settings.entryCount > graph::MaxCountThreshold))
        return "a count of neighbours from 0 to " + std::to_string(graph::MaxCountThreshold);
    // Negated as a whole so that a NaN share is refused too.
    if (settings.update == Update::Partial && !(settings.updateShare > 0 && settings.updateShare <= 1))
        return "a share of the nodes a step above 0 and at most 1";
    if (settings.file) {
        // A file's graph has the nodes it has: seeds beyond them are none.
        if (settings.seeds == NetworkSettings::Seeds::TopDegree && settings.seedNumber > static_cast<double>(settings.file->graph.Nodes()))
            return "more seeds than nodes";
        return std::nullopt;
    }
    if (settings.nodes > MostNodes)
        return "more than " + std::to_string(MostNodes) + " nodes";
    const graph::FamilyText family = graph::ParseFamily(settings.FamilyText());
    if (!family.family)
        return family.problem;
    if (settings.seeds != NetworkSettings::Seeds::Clicked && settings.seeds != NetworkSettings::Seeds::Fraction
        && settings.seedNumber > static_cast<double>(settings.nodes))
        return "more seeds than nodes";
    return std::nullopt;
}

void NetworkModel::Set(const NetworkSettings& settings, const std::atomic<bool>* stop)
{
    // Thrown before any member is touched, so the former graph and run stay whole.
    if (const auto problem = Problem(settings))
        throw std::invalid_argument(*problem);
    NetworkSettings kept = settings;
    // Clicks are kept sorted, once each and within the graph: 7, 2, 7 and 120 on 100 nodes become
    // 2 and 7. A file's node count has to be taken over before the last step, which compares with
    // it.
    std::sort(kept.clicked.begin(), kept.clicked.end());
    kept.clicked.erase(std::unique(kept.clicked.begin(), kept.clicked.end()), kept.clicked.end());
    if (kept.file)
        kept.nodes = kept.file->graph.Nodes();
    kept.clicked.erase(std::remove_if(kept.clicked.begin(), kept.clicked.end(), [&](std::uint32_t node) { return node >= kept.nodes; }), kept.clicked.end());
    m_settings = kept;

    const graph::NetworkPopulation population = m_settings.Population();
    // A new graph only when its family, numbers or seed moved: the same
    // ties stay while thresholds and seeds change.
    if (!m_made || m_madeFamily != m_settings.FamilyText() || m_madeSeed != m_settings.seed) {
        // The family and seed are noted only after Realise has returned; if it throws, they still
        // describe the graph in m_made.
        m_made = graph::Realise(population, m_settings.seed, stop);
        m_madeFamily = m_settings.FamilyText();
        m_madeSeed = m_settings.seed;
        ++m_graphVersion;
    } else {
        graph::Redraw(*m_made, population, m_settings.seed);
    }

    const Adjacency& graph = Graph();
    NetworkRunSetup setup = m_settings.Rule();
    setup.orderSeed = m_made->orderSeed;
    m_setup = setup;
    // The first run finds how long it goes; the second repeats it from the same thresholds, start
    // and orderSeed, at most ShownSteps long, to collect which nodes change at each step. Where
    // Pictured says no, the second is left out and m_changes stays empty.
    m_run = RunNetwork(graph, m_made->thresholds, m_made->held, m_made->start, setup);
    m_changes.clear();
    if (Pictured()) {
        NetworkRunSetup shown = setup;
        shown.steps = std::min(m_run.Steps(), ShownSteps);
        shown.changes = &m_changes;
        RunNetwork(graph, m_made->thresholds, m_made->held, m_made->start, shown);
    }

    // The theory of random graphs, as the companion's scan gives it: of the
    // family's degrees for a random or a random regular family, of random
    // graphs with the file's own degrees for a file's (undirected) graph;
    // none where it does not describe the runs (exits, a share in at the
    // start, rings, small worlds, preferential attachment, a ladder).
    m_theory = graph::PopulationTheory(population);
}

// Runs the kept setup again to fill both lists, so Set must have made a graph first; m_made is not
// checked here.
void NetworkModel::NodeStates(std::vector<std::int32_t>& firstStep, std::vector<std::uint8_t>& finalState) const
{
    RunNetwork(Graph(), m_made->thresholds, m_made->held, m_made->start, m_setup, &firstStep, &finalState);
}

std::vector<std::uint8_t> NetworkModel::StateAt(int step) const
{
    std::vector<std::uint8_t> state(Ready() ? Graph().Nodes() : 0, 0);
    // Everybody begins out, and each node listed up to the step is flipped: one listed at steps 0
    // and 3 is in through step 2 and out from 3. A step past the record gives its last state, a
    // negative one nobody in.
    const int last = std::min(step, static_cast<int>(m_changes.size()) - 1);
    for (int s = 0; s <= last; ++s)
        for (std::uint32_t node : m_changes[static_cast<std::size_t>(s)])
            state[node] ^= 1;
    return state;
}

}
