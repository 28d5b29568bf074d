/*
 * Turns one NetworkSettings into texts, a graph, a run and a theory. The family and seed texts
 * serve twice: Population parses them to build the network, and CommandText and ScanText print
 * them, so picture and command rest on the same strings. Set does the work in order: it checks the
 * settings, keeps a tidied copy, makes or redraws the network, runs it and works out the theory.
 * NodeStates reruns what Set left and needs a made network, while StateAt replays the changes Set
 * recorded.
 */
#include "NetworkModel.h"

#include "platform/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tolvane::explorer {

// The text is also the key by which Set knows whether the graph must be made again. A ring of 1000
// nodes with number 3 gives "ring:1000,3"; ScanText relies on the node count standing between the
// colon and the first comma.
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

// A Fraction is held as a percentage and written as a share, so 5 becomes "random:0.05". A
// TopDegree count loses its decimals, so 3.7 becomes 3.
std::string NetworkSettings::SeedsText() const
{
    switch (seeds) {
    case Seeds::Fraction:
        return "random:" + ShortestDecimal(seedNumber / 100);
    case Seeds::TopDegree:
        return "top-degree:" + std::to_string(static_cast<long long>(seedNumber));
    case Seeds::Clicked:
        break;
    }
    // No clicks are written as a count of zero, not as a node list with nothing in it.
    if (clicked.empty())
        return "count:0";
    std::string list = "nodes:";
    for (std::size_t i = 0; i < clicked.size(); ++i) {
        if (i > 0)
            list += ',';
        list += std::to_string(clicked[i]);
    }
    return list;
}

// The family text is dereferenced unchecked, so it must have passed Problem, as it has in Set.
// With a file the population only borrows the file's pointer and must not outlive it.
graph::NetworkPopulation NetworkSettings::Population() const
{
    graph::NetworkPopulation population;
    if (file)
        population.file = file.get();
    else
        population.family = *graph::ParseFamily(FamilyText()).family;
    population.entry = entry;
    // Left unset for Never: Set takes an empty exit to mean that nobody leaves, both for its step
    // limit and for the theory.
    if (exit.kind != Distribution::Kind::Never)
        population.exit = exit;
    population.crowd = crowd;
    population.seeds = *graph::ParseChoice(SeedsText(), false);
    if (startShare > 0)
        population.start = *graph::ParseChoice("random:" + ShortestDecimal(startShare / 100), true);
    return population;
}

std::string NetworkSettings::CommandText() const
{
    std::string command = (file ? "tolvane-cli cascade --graph-file " : "tolvane-cli cascade --graph ") + FamilyText() + " --entry " + DistributionText(entry);
    if (exit.kind != Distribution::Kind::Never)
        command += " --exit " + DistributionText(exit);
    if (crowd == Crowd::Quantile)
        command += " --crowd quantile";
    command += " --seeds " + SeedsText();
    if (startShare > 0)
        command += " --start random:" + ShortestDecimal(startShare / 100);
    if (update == Update::Async)
        command += " --update async";
    if (steps > 0)
        command += " --steps " + std::to_string(steps);
    return command + " --seed " + std::to_string(seed);
}

std::string NetworkSettings::ScanText(int count) const
{
    if (file)
        return "tolvane-cli cascade --graph-file " + filePath + " … --runs " + std::to_string(count) + " (a scan takes no graph file)";
    const std::string family = FamilyText();
    // The node count becomes the varied letter with a range of one value: "ring:1000,3" turns into
    // "ring:N,3" with N=1000:1000:1. Only the first comma counts, so a small world's rewiring
    // stays in the tail.
    const std::size_t colon = family.find(':'), comma = family.find(',');
    std::string command = "tolvane-cli scan --graph " + family.substr(0, colon + 1) + "N" + family.substr(comma) + " --vary N=" + std::to_string(nodes) + ":"
        + std::to_string(nodes) + ":1 --entry0 " + DistributionText(entry);
    if (exit.kind != Distribution::Kind::Never)
        command += " --exit0 " + DistributionText(exit);
    command += crowd == Crowd::Quantile ? " --crowd quantile" : " --crowd random";
    command += " --seeds " + SeedsText();
    if (update == Update::Async)
        command += " --update async";
    command += " --repeats " + std::to_string(count) + " --seed " + std::to_string(seed);
    // The scan sets no nodes at step 0 only.
    if (startShare > 0)
        command += "  (without the start share)";
    return command;
}

// Takes its own copy because it sorts it; the order makes the first value the minimum and the last
// the maximum. No finals give a row of zeros and avoid a division by zero.
RandomRow RowOfFinals(std::vector<double> finals)
{
    RandomRow row {};
    std::sort(finals.begin(), finals.end());
    row.crowds = static_cast<int>(finals.size());
    if (finals.empty())
        return row;
    double sum = 0;
    int aboveHalf = 0;
    for (double final : finals) {
        sum += final;
        // The half is tested before rounding: 50.4 counts as above half yet falls in bin 50. The
        // clamp keeps the bin within 0 to 100.
        aboveHalf += final > 50;
        ++row.histogram[static_cast<std::size_t>(std::clamp(std::lround(final), 0L, 100L))];
    }
    row.mean = sum / static_cast<double>(finals.size());
    row.min = static_cast<int>(std::lround(finals.front()));
    row.max = static_cast<int>(std::lround(finals.back()));
    row.q25 = Quantile(finals, 0.25);
    row.median = Quantile(finals, 0.5);
    row.q75 = Quantile(finals, 0.75);
    row.shareAboveHalf = static_cast<double>(aboveHalf) / static_cast<double>(finals.size());
    return row;
}

// Returns nothing when the settings can be used. A file's graph passes without the family checks,
// since it has no family text to parse.
std::optional<std::string> NetworkModel::Problem(const NetworkSettings& settings)
{
    if (settings.file)
        return std::nullopt;
    if (settings.nodes > MostNodes)
        return "more than " + std::to_string(MostNodes) + " nodes";
    const graph::FamilyText family = graph::ParseFamily(settings.FamilyText());
    if (!family.family)
        return family.problem;
    // A Fraction is a percentage, not a count, and clicked nodes out of range are dropped by Set,
    // so neither is compared with the node count.
    if (settings.seeds != NetworkSettings::Seeds::Clicked && settings.seeds != NetworkSettings::Seeds::Fraction
        && settings.seedNumber > static_cast<double>(settings.nodes))
        return "more seeds than nodes";
    return std::nullopt;
}

void NetworkModel::Set(const NetworkSettings& settings, const std::atomic<bool>* stop)
{
    // Thrown before any member changes, so refused settings leave the previous network and run
    // whole.
    if (const auto problem = Problem(settings))
        throw std::invalid_argument(*problem);
    NetworkSettings kept = settings;
    // Sorted first because unique only drops neighbours that are equal: clicks 7, 2, 7 become 2,
    // 7.
    std::sort(kept.clicked.begin(), kept.clicked.end());
    kept.clicked.erase(std::unique(kept.clicked.begin(), kept.clicked.end()), kept.clicked.end());
    // Must come before the range filter below, which would otherwise measure a file's clicks
    // against the wrong node count.
    if (kept.file)
        kept.nodes = kept.file->graph.Nodes();
    kept.clicked.erase(std::remove_if(kept.clicked.begin(), kept.clicked.end(), [&](std::uint32_t node) { return node >= kept.nodes; }), kept.clicked.end());
    m_settings = kept;

    const graph::NetworkPopulation population = m_settings.Population();
    // A new graph only when its family, numbers or seed moved: the same
    // ties stay while thresholds and seeds change.
    if (!m_made || m_madeFamily != m_settings.FamilyText() || m_madeSeed != m_settings.seed) {
        m_made = graph::Realise(population, m_settings.seed, stop);
        // Recorded once Realise has returned; if it throws, the old key stays and the next Set
        // with these settings tries again.
        m_madeFamily = m_settings.FamilyText();
        m_madeSeed = m_settings.seed;
        ++m_graphVersion;
    } else {
        graph::Redraw(*m_made, population, m_settings.seed);
    }

    const Adjacency& graph = Graph();
    NetworkRunSetup setup;
    setup.update = m_settings.update;
    setup.orderSeed = m_made->orderSeed;
    // A run that only grows settles in at most as many steps as there are
    // nodes, one visit per tie in all; others may swing for ever and are
    // shown for their first ShownSteps steps.
    const bool grows = population.exit == std::nullopt && setup.update == Update::Sync && !population.start;
    // An asked number of steps wins over the settling limit.
    if (m_settings.steps > 0)
        setup.steps = m_settings.steps;
    else if (!grows)
        setup.settleLimit = ShownSteps;
    // Kept without the pointer to m_changes, so that NodeStates can repeat the run without
    // recording into it.
    m_setup = setup;
    m_run = RunNetwork(graph, m_made->thresholds, m_made->held, m_made->start, setup);
    // Cleared even when the network is too large to picture, or StateAt would replay the changes
    // of the previous one.
    m_changes.clear();
    if (Pictured()) {
        NetworkRunSetup shown = setup;
        shown.steps = std::min(m_run.Steps(), ShownSteps);
        shown.changes = &m_changes;
        RunNetwork(graph, m_made->thresholds, m_made->held, m_made->start, shown);
    }

    // The theory of random graphs: of the family's for a random family, of
    // random graphs with the file's own degrees for a file's (undirected)
    // graph; none where it does not apply (exits, other families, a ladder).
    m_theory.reset();
    const bool fileDegrees = m_settings.file && !graph.directed;
    if ((fileDegrees || (!m_settings.file && m_settings.family == NetworkSettings::Family::Random)) && !population.exit) {
        if (const auto entries = EntryProbabilities(m_settings.entry)) {
            DegreeDistribution degrees;
            if (fileDegrees) {
                degrees.kind = DegreeDistribution::Kind::Given;
                for (std::uint32_t node = 0; node < graph.Nodes(); ++node) {
                    const std::uint32_t degree = graph.Degree(node);
                    // Degrees come in any order, so the table grows to the largest met so far.
                    // Four nodes of degrees 1, 2, 2 and 3 end as shares 0, 0.25, 0.5 and 0.25.
                    if (degree >= degrees.given.size())
                        degrees.given.resize(degree + 1, 0.0);
                    degrees.given[degree] += 1.0 / graph.Nodes();
                }
            } else {
                degrees.mean = m_settings.number;
            }
            // Seeds chosen by degree or by click enter the theory as a share of zero.
            const double fraction = m_settings.seeds == NetworkSettings::Seeds::Fraction ? m_settings.seedNumber / 100 : 0;
            m_theory = CascadeTheoryOf(degrees, *entries, fraction);
        }
    }
}

// Costs a whole run at each call, as Set does not store these states.
void NetworkModel::NodeStates(std::vector<std::int32_t>& firstStep, std::vector<std::uint8_t>& finalState) const
{
    RunNetwork(Graph(), m_made->thresholds, m_made->held, m_made->start, m_setup, &firstStep, &finalState);
}

// Each recorded step lists the nodes that flip, so a node listed at steps 0 and 4 is on from 0 to
// 3 and off from 4. A step past the record gives the last recorded state; with no record every
// node is off.
std::vector<std::uint8_t> NetworkModel::StateAt(int step) const
{
    std::vector<std::uint8_t> state(Ready() ? Graph().Nodes() : 0, 0);
    const int last = std::min(step, static_cast<int>(m_changes.size()) - 1);
    for (int s = 0; s <= last; ++s)
        for (std::uint32_t node : m_changes[static_cast<std::size_t>(s)])
            state[node] ^= 1;
    return state;
}

}
