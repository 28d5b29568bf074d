#include "Network.h"

#include "Decimal.h"
#include "Parallel.h"
#include "ReactionCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace tolvane {

namespace {

std::uint64_t SplitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The node's share in the state hash.
std::uint64_t NodeKey(std::uint32_t node)
{
    std::uint64_t state = node ^ 0x5DEECE66DULL;
    return SplitMix(state);
}

std::int32_t Hundredths(long long percent)
{
    return static_cast<std::int32_t>(std::clamp(percent, 0LL, 100LL) * 100);
}

}

std::uint64_t Adjacency::Bytes() const
{
    return offsets.capacity() * sizeof(std::uint64_t) + seenBy.capacity() * sizeof(std::uint32_t) + inDegree.capacity() * sizeof(std::uint32_t);
}

namespace {

// Each list of a filled adjacency sorted and its repeats dropped (counted
// in `counts`), the nodes shared among up to `threads` threads by their
// lists' lengths; then the lists closed up in order, and a directed
// graph's in-degrees counted.
void SortAndCloseUp(Adjacency& graph, EdgeCounts& counts, unsigned threads)
{
    const std::uint32_t nodes = graph.Nodes();
    std::vector<std::uint32_t> kept(nodes, 0);
    const auto sortRange = [&](std::uint32_t begin, std::uint32_t end) {
        for (std::uint32_t node = begin; node < end; ++node) {
            auto first = graph.seenBy.begin() + static_cast<std::ptrdiff_t>(graph.offsets[node]);
            auto last = graph.seenBy.begin() + static_cast<std::ptrdiff_t>(graph.offsets[node + 1]);
            std::sort(first, last);
            kept[node] = static_cast<std::uint32_t>(std::unique(first, last) - first);
        }
    };
    const unsigned sorters = std::max(1u, std::min(threads, nodes / 4096 + 1));
    std::vector<std::uint32_t> cuts { 0 };
    for (unsigned part = 1; part < sorters; ++part) {
        const std::uint64_t target = graph.offsets.back() * part / sorters;
        cuts.push_back(static_cast<std::uint32_t>(std::upper_bound(graph.offsets.begin(), graph.offsets.end(), target) - graph.offsets.begin() - 1));
    }
    cuts.push_back(nodes);
    InParallel(sorters, [&](unsigned part) { sortRange(cuts[part], cuts[part + 1]); });
    std::uint64_t write = 0;
    std::uint64_t removed = 0;
    for (std::uint32_t node = 0; node < nodes; ++node) {
        const std::uint64_t begin = graph.offsets[node], end = graph.offsets[node + 1];
        removed += (end - begin) - kept[node];
        if (write != begin)
            std::copy(graph.seenBy.begin() + static_cast<std::ptrdiff_t>(begin), graph.seenBy.begin() + static_cast<std::ptrdiff_t>(begin + kept[node]),
                graph.seenBy.begin() + static_cast<std::ptrdiff_t>(write));
        graph.offsets[node] = write;
        write += kept[node];
    }
    graph.offsets[nodes] = write;
    graph.seenBy.resize(write);
    graph.seenBy.shrink_to_fit();
    counts.repeated = graph.directed ? removed : removed / 2;
    if (graph.directed) {
        graph.inDegree.assign(nodes, 0);
        for (std::uint32_t target : graph.seenBy)
            ++graph.inDegree[target];
    }
}

}

Adjacency BuildAdjacency(std::uint32_t nodes, bool directed, const std::function<void(const std::function<void(std::uint32_t, std::uint32_t)>&)>& edges,
    EdgeCounts* dropped)
{
    Adjacency graph;
    graph.directed = directed;
    graph.offsets.assign(static_cast<std::size_t>(nodes) + 1, 0);
    EdgeCounts counts;
    // Count: a directed edge u → v puts v in u's list (v sees u).
    edges([&](std::uint32_t from, std::uint32_t to) {
        if (from == to)
            return;
        ++graph.offsets[from + 1];
        if (!directed)
            ++graph.offsets[to + 1];
    });
    std::partial_sum(graph.offsets.begin(), graph.offsets.end(), graph.offsets.begin());
    graph.seenBy.resize(graph.offsets.back());
    {
        std::vector<std::uint64_t> cursor(graph.offsets.begin(), graph.offsets.end() - 1);
        edges([&](std::uint32_t from, std::uint32_t to) {
            if (from == to) {
                ++counts.selfLoops;
                return;
            }
            graph.seenBy[cursor[from]++] = to;
            if (!directed)
                graph.seenBy[cursor[to]++] = from;
        });
    }
    SortAndCloseUp(graph, counts, 1);
    if (dropped)
        *dropped = counts;
    return graph;
}

Adjacency BuildAdjacency(std::uint32_t nodes, bool directed, EdgeChunks&& chunks, EdgeCounts* dropped, unsigned threads)
{
    Adjacency graph;
    graph.directed = directed;
    graph.offsets.assign(static_cast<std::size_t>(nodes) + 1, 0);
    EdgeCounts counts;
    // The chunks shared among the threads, each thread counting the ends of
    // its own edges per node; a node's list then holds the ends of thread
    // 0's edges, then thread 1's …, so that every thread writes its own
    // places without waiting for another.
    const unsigned parts = std::max(1u, std::min<unsigned>({ threads, 4u, static_cast<unsigned>(chunks.size()) }));
    std::vector<std::vector<std::uint64_t>> cursors(parts, std::vector<std::uint64_t>(nodes, 0));
    constexpr std::size_t Ahead = 16;
    InParallel(parts, [&](unsigned part) {
        std::vector<std::uint64_t>& count = cursors[part];
        for (std::size_t c = part; c < chunks.size(); c += parts) {
            const auto& edges = chunks[c];
            for (std::size_t i = 0; i < edges.size(); ++i) {
                if (i + Ahead < edges.size()) {
                    __builtin_prefetch(count.data() + edges[i + Ahead].first, 1);
                    __builtin_prefetch(count.data() + edges[i + Ahead].second, 1);
                }
                const auto [from, to] = edges[i];
                if (from == to)
                    continue;
                ++count[from];
                if (!directed)
                    ++count[to];
            }
        }
    });
    // Offsets, and each thread's first place in each list.
    std::uint64_t at = 0;
    for (std::uint32_t node = 0; node < nodes; ++node) {
        graph.offsets[node] = at;
        for (unsigned part = 0; part < parts; ++part) {
            const std::uint64_t mine = cursors[part][node];
            cursors[part][node] = at;
            at += mine;
        }
    }
    graph.offsets[nodes] = at;
    graph.seenBy.resize(at);
    std::vector<std::uint64_t> loops(parts, 0);
    InParallel(parts, [&](unsigned part) {
        std::vector<std::uint64_t>& cursor = cursors[part];
        for (std::size_t c = part; c < chunks.size(); c += parts) {
            auto& edges = chunks[c];
            for (std::size_t i = 0; i < edges.size(); ++i) {
                if (i + Ahead < edges.size()) {
                    __builtin_prefetch(cursor.data() + edges[i + Ahead].first, 1);
                    __builtin_prefetch(cursor.data() + edges[i + Ahead].second, 1);
                }
                const auto [from, to] = edges[i];
                if (from == to) {
                    ++loops[part];
                    continue;
                }
                graph.seenBy[cursor[from]++] = to;
                if (!directed)
                    graph.seenBy[cursor[to]++] = from;
            }
            std::vector<std::pair<std::uint32_t, std::uint32_t>>().swap(edges);
        }
    });
    chunks.clear();
    cursors.clear();
    counts.selfLoops = std::accumulate(loops.begin(), loops.end(), std::uint64_t(0));
    SortAndCloseUp(graph, counts, threads);
    if (dropped)
        *dropped = counts;
    return graph;
}

namespace {

long long PercentHundredths(double percent)
{
    return static_cast<long long>(std::llround(std::clamp(percent, -1.0, 1000.0) * 100));
}

}

std::int32_t EntryHundredths(double percent)
{
    return static_cast<std::int32_t>(std::clamp(PercentHundredths(percent), 0LL, 10000LL));
}

std::int32_t ExitHundredths(double percent, std::int32_t entry)
{
    const long long hundredths = PercentHundredths(percent);
    // An exit not above the entry never comes, nor does one above 100.
    return hundredths > entry && hundredths <= 10000 ? static_cast<std::int32_t>(hundredths) : NodeThresholds::NeverLeaves;
}

NodeThresholds DrawThresholds(std::uint32_t nodes, const Distribution& entry, const std::optional<Distribution>& exit, Crowd crowd, std::uint64_t seed)
{
    NodeThresholds thresholds;
    thresholds.entry.reserve(nodes);
    thresholds.exit.reserve(nodes);
    PopulationPlan plan;
    plan.members = nodes;
    plan.entry0 = plan.entry1 = entry;
    plan.exit0 = plan.exit1 = exit.value_or(Distribution { Distribution::Kind::Never });
    plan.seed = seed;
    ForEachCrowdMember(plan, crowd, [&](const long long values[4]) {
        const std::int32_t in = entry.kind == Distribution::Kind::Constant ? EntryHundredths(entry.first) : Hundredths(values[0]);
        std::int32_t out = NodeThresholds::NeverLeaves;
        if (exit && exit->kind != Distribution::Kind::Never) {
            if (exit->kind == Distribution::Kind::Constant)
                out = ExitHundredths(exit->first, in);
            else if (const long long hundredths = values[1] * 100; hundredths > in && hundredths <= 10000)
                out = static_cast<std::int32_t>(hundredths);  // an exit not above the entry never comes, nor one above 100
        }
        thresholds.entry.push_back(in);
        thresholds.exit.push_back(out);
    });
    if (crowd == Crowd::Quantile) {
        // The expected crowd comes sorted, its lowest thresholds first: on
        // a graph they would sit wherever the graph numbers its nodes first
        // (a preferential attachment graph's hubs, one arc of a ring). They
        // go to the nodes in an order drawn from the thresholds' own stream,
        // which the quantiles leave unused: Fisher and Yates's shuffle.
        std::uint64_t state = seed;
        const auto next = [&state] {
            std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            return z ^ (z >> 31);
        };
        for (std::uint32_t i = nodes; i > 1; --i) {
            // 64 random bits modulo at most 2^32: a bias below 2^-32.
            const auto j = static_cast<std::uint32_t>(next() % i);
            std::swap(thresholds.entry[i - 1], thresholds.entry[j]);
            std::swap(thresholds.exit[i - 1], thresholds.exit[j]);
        }
    }
    return thresholds;
}

Curve WellMixedCurve(const NodeThresholds& thresholds)
{
    if (thresholds.entryCounts || thresholds.exitCounts)
        throw std::invalid_argument("thresholds that count neighbours have no well-mixed curve");
    CurveChanges change {};
    const auto level = [](std::int32_t hundredths) { return (static_cast<std::int64_t>(hundredths) + 99) / 100; };
    for (std::size_t node = 0; node < thresholds.entry.size(); ++node) {
        // In from the first level at or above the entry, out from the first
        // at or above the exit.
        const std::int64_t in = level(thresholds.entry[node]);
        const std::int64_t out = thresholds.exit[node] == NodeThresholds::NeverLeaves ? CurveLevels : level(thresholds.exit[node]);
        if (in >= out || in >= CurveLevels)
            continue;
        ++change[static_cast<std::size_t>(in)];
        if (out < CurveLevels)
            --change[static_cast<std::size_t>(out)];
    }
    Curve curve {};
    CurveFromChanges(change, static_cast<std::int64_t>(thresholds.entry.size()), curve);
    return curve;
}

std::optional<UpdateRule> ParseUpdate(std::string_view text)
{
    if (text == "sync")
        return UpdateRule { Update::Sync, 1 };
    if (text == "async")
        return UpdateRule { Update::Async, 1 };
    if (!text.starts_with("partial:"))
        return std::nullopt;
    const std::optional<double> share = ReadDecimal(text.substr(8));
    if (!share || !(*share > 0 && *share <= 1))
        return std::nullopt;
    return UpdateRule { Update::Partial, *share };
}

std::string UpdateText(Update update, double share)
{
    switch (update) {
    case Update::Sync:
        return "sync";
    case Update::Async:
        return "async";
    case Update::Partial:
        return "partial:" + ShortestDecimal(share);
    }
    return "sync";
}

bool TakesPart(std::int64_t active, std::int64_t degree, std::int32_t entry, std::int32_t exit, bool entryCounts, bool exitCounts)
{
    // Share = active / degree, or 0 without neighbours; share ≥ entry and
    // share < exit, both sides times 10000 · degree. A count compares the
    // neighbours taking part themselves.
    const bool in = entryCounts ? active >= entry : degree == 0 ? entry <= 0
                                                                : 10000 * active >= static_cast<std::int64_t>(entry) * degree;
    if (!in || exit == NodeThresholds::NeverLeaves)
        return in;
    return exitCounts ? active < exit : degree == 0 ? exit > 0
                                                    : 10000 * active < static_cast<std::int64_t>(exit) * degree;
}

namespace {

// A synchronous run that can only grow (entry thresholds only, held seeds,
// no start nodes): each node counts down the neighbours it still needs, and
// a node joins at the step after its count reaches zero. One read and write
// per edge end, nothing else; the same levels as the general rule.
NetworkRun Grow(const Adjacency& graph, const NodeThresholds& thresholds, const std::vector<std::uint32_t>& seeds, const NetworkRunSetup& setup,
    std::vector<std::int32_t>* firstStep, std::vector<std::uint8_t>* finalState)
{
    const std::uint32_t nodes = graph.Nodes();
    // Still needed: the smallest c with 10000·c ≥ entry·degree; −1 once in.
    std::vector<std::int32_t> needed(nodes);
    std::vector<std::uint32_t> frontier, next;
    for (std::uint32_t node = 0; node < nodes; ++node) {
        const std::uint32_t degree = graph.Degree(node);
        const std::int64_t product = static_cast<std::int64_t>(thresholds.entry[node]) * degree;
        // Seeing nobody, the share is 0: in at once at an entry of 0, else
        // never. A count is what it says.
        if (thresholds.entryCounts)
            needed[node] = thresholds.entry[node] > static_cast<std::int64_t>(degree) ? INT32_MAX : thresholds.entry[node];
        else
            needed[node] = degree == 0 && thresholds.entry[node] > 0 ? INT32_MAX : static_cast<std::int32_t>((product + 9999) / 10000);
    }
    if (firstStep)
        firstStep->assign(nodes, -1);
    std::uint64_t active = 0;
    for (std::uint32_t node : seeds) {
        if (needed[node] >= 0) {
            needed[node] = -1;
            frontier.push_back(node);
            ++active;
            if (firstStep)
                (*firstStep)[node] = 0;
        }
    }
    // Who needs nobody joins at the first step.
    for (std::uint32_t node = 0; node < nodes; ++node) {
        if (needed[node] == 0) {
            needed[node] = -1;
            next.push_back(node);
        }
    }
    if (setup.changes)
        setup.changes->assign(1, frontier);
    NetworkRun run;
    const auto level = [&] { return nodes ? 100.0 * static_cast<double>(active) / nodes : 0.0; };
    run.levels.push_back(level());
    const int limit = setup.steps.value_or(std::min(setup.settleLimit, NetworkRunSetup::MaxSettleSteps));
    for (int step = 1; step <= limit; ++step) {
        if (setup.stop && setup.stop->load())
            break;
        // The nodes that joined at the last step move those who see them.
        // The frontier is in no useful order, so each node's offsets, its
        // neighbour list and its neighbours' counts are cache misses; they
        // are asked for a few nodes ahead, in that order, so that the misses
        // overlap instead of waiting one after the other.
        const std::size_t size = frontier.size();
        for (std::size_t k = 0; k < size; ++k) {
            if (k + 16 < size)
                __builtin_prefetch(&graph.offsets[frontier[k + 16]]);
            if (k + 8 < size)
                __builtin_prefetch(&graph.seenBy[graph.offsets[frontier[k + 8]]]);
            if (k + 4 < size) {
                const std::uint32_t ahead = frontier[k + 4];
                for (std::uint64_t i = graph.offsets[ahead], end = graph.offsets[ahead + 1]; i < end; ++i)
                    __builtin_prefetch(&needed[graph.seenBy[i]], 1);
            }
            const std::uint32_t node = frontier[k];
            for (std::uint64_t i = graph.offsets[node], end = graph.offsets[node + 1]; i < end; ++i) {
                const std::uint32_t other = graph.seenBy[i];
                if (--needed[other] == 0) {
                    needed[other] = -1;
                    next.push_back(other);
                }
            }
        }
        active += next.size();
        if (setup.changes)
            setup.changes->push_back(next);
        if (firstStep)
            for (std::uint32_t node : next)
                (*firstStep)[node] = step;
        run.levels.push_back(level());
        if (setup.progress)
            setup.progress(step, run.levels.back());
        const bool settled = next.empty();
        frontier.swap(next);
        next.clear();
        if (settled) {
            run.period = 1;
            if (!setup.steps) {
                run.enters = step - 1;
                break;
            }
        } else if (setup.steps) {
            run.period = std::nullopt;
        }
    }
    if (finalState) {
        finalState->resize(nodes);
        for (std::uint32_t node = 0; node < nodes; ++node)
            (*finalState)[node] = needed[node] < 0;
    }
    return run;
}

}

std::vector<std::pair<int, double>> CycleShares(const std::vector<std::vector<double>>& cycles, std::size_t runs)
{
    std::array<double, CurveLevels> weights {};
    for (const std::vector<double>& cycle : cycles)
        for (double level : cycle)
            weights[static_cast<std::size_t>(std::clamp(std::lround(level), 0L, 100L))] += 1.0 / static_cast<double>(cycle.size());
    std::vector<std::pair<int, double>> shares;
    for (int level = 0; level < CurveLevels; ++level)
        if (weights[static_cast<std::size_t>(level)] > 0)
            shares.emplace_back(level, std::min(1.0, weights[static_cast<std::size_t>(level)] / static_cast<double>(std::max<std::size_t>(runs, 1))));
    return shares;
}

std::string SettlingText(const NetworkRun& run)
{
    if (!run.enters || !run.period)
        return {};
    const std::string what = *run.period == 1 ? std::string("a fixed point") : "a cycle of period " + std::to_string(*run.period);
    return "enters " + what + " at step " + std::to_string(*run.enters) + " (repeats from step " + std::to_string(*run.enters + *run.period) + ")";
}

namespace {

// A network's nodes as a run changes them: who takes part, who is held, how
// many of its neighbours each sees taking part, and the nodes whose count
// changed since they were last looked at.
class NodeStates {
public:
    NodeStates(const Adjacency& graph, const NodeThresholds& thresholds, std::vector<std::int32_t>* firstStep)
        : m_graph(graph)
        , m_thresholds(thresholds)
        , m_state(graph.Nodes(), 0)
        , m_count(graph.Nodes(), 0)
        , m_firstStep(firstStep)
    {
        if (m_firstStep)
            m_firstStep->assign(graph.Nodes(), -1);
    }

    bool On(std::uint32_t node) const { return m_state[node] & OnBit; }
    void Hold(std::uint32_t node) { m_state[node] |= HeldBit; }
    // Whether the node takes part at the next look: held, or its rule says so.
    bool Wants(std::uint32_t node) const
    {
        return (m_state[node] & HeldBit) || TakesPart(m_count[node], m_graph.Degree(node), m_thresholds.entry[node], m_thresholds.exit[node], m_thresholds.entryCounts, m_thresholds.exitCounts);
    }
    // A node's change pushed to every node that sees it.
    void Flip(std::uint32_t node, bool on, int step)
    {
        m_state[node] = static_cast<std::uint8_t>(on ? m_state[node] | OnBit : m_state[node] & ~OnBit);
        m_active += on ? 1 : std::uint64_t(-1);
        m_hash ^= NodeKey(node);
        if (on && m_firstStep && (*m_firstStep)[node] < 0)
            (*m_firstStep)[node] = step;
        for (std::uint64_t i = m_graph.offsets[node]; i < m_graph.offsets[node + 1]; ++i) {
            const std::uint32_t other = m_graph.seenBy[i];
            m_count[other] += on ? 1 : std::uint32_t(-1);
            if (!(m_state[other] & MarkedBit)) {
                m_state[other] |= MarkedBit;
                m_candidates.push_back(other);
            }
        }
    }
    // The nodes to look at (each once), and forgetting them.
    const std::vector<std::uint32_t>& Candidates() const { return m_candidates; }
    void Unmark(std::uint32_t node) { m_state[node] &= static_cast<std::uint8_t>(~MarkedBit); }
    void ForgetCandidates()
    {
        for (std::uint32_t node : m_candidates)
            Unmark(node);
        m_candidates.clear();
    }
    void DropCandidates() { m_candidates.clear(); }

    double Level() const { return m_state.empty() ? 0.0 : 100.0 * static_cast<double>(m_active) / static_cast<double>(m_state.size()); }
    std::uint64_t Hash() const { return m_hash; }
    std::uint32_t Nodes() const { return static_cast<std::uint32_t>(m_state.size()); }

private:
    // State bits: 1 taking part, 2 held (a seed), 4 waiting to be looked at.
    enum : std::uint8_t { OnBit = 1,
        HeldBit = 2,
        MarkedBit = 4 };
    const Adjacency& m_graph;
    const NodeThresholds& m_thresholds;
    std::vector<std::uint8_t> m_state;
    std::vector<std::uint32_t> m_count;
    std::vector<std::int32_t>* m_firstStep;
    std::vector<std::uint32_t> m_candidates;
    std::uint64_t m_active = 0;
    std::uint64_t m_hash = 0;
};

// A synchronous step: every node looks at the same counts (at the first
// step every node, after it only those whose count changed), then all the
// changes are made together. The nodes that changed.
void SyncStep(NodeStates& nodes, bool everyone, int step, std::vector<std::uint32_t>& changes)
{
    changes.clear();
    auto look = [&](std::uint32_t node) {
        if (nodes.On(node) != nodes.Wants(node))
            changes.push_back(node);
    };
    if (everyone) {
        for (std::uint32_t node = 0; node < nodes.Nodes(); ++node)
            look(node);
    } else {
        for (std::uint32_t node : nodes.Candidates()) {
            nodes.Unmark(node);
            look(node);
        }
    }
    nodes.DropCandidates();
    for (std::uint32_t node : changes)
        nodes.Flip(node, !nodes.On(node), step);
}

// An asynchronous step: one node at a time in an order drawn afresh, each
// seeing the changes made before it. The number of changes, each recorded
// in `recorded` where given.
std::uint64_t AsyncStep(NodeStates& nodes, int step, std::uint64_t& order, std::vector<std::uint32_t>& permutation, std::vector<std::uint32_t>* recorded)
{
    if (permutation.empty()) {
        permutation.resize(nodes.Nodes());
        std::iota(permutation.begin(), permutation.end(), 0u);
    }
    for (std::uint32_t i = nodes.Nodes(); i > 1; --i)
        std::swap(permutation[i - 1], permutation[SplitMix(order) % i]);
    std::uint64_t changed = 0;
    for (std::uint32_t node : permutation) {
        if (nodes.On(node) != nodes.Wants(node)) {
            nodes.Flip(node, !nodes.On(node), step);
            ++changed;
            if (recorded)
                recorded->push_back(node);
        }
    }
    nodes.ForgetCandidates();
    return changed;
}

// A partly synchronous step: each node, with probability `share`, takes
// the state its rule gives it from the previous step's states, the others
// keep theirs (a draw a node a step, from `order`). The number of changes,
// each in `changes`; `waiting` hears how many nodes wanted to change,
// chosen or not (none: the run stands on a fixed point).
std::uint64_t PartialStep(NodeStates& nodes, double share, int step, std::uint64_t& order, std::vector<std::uint32_t>& changes, std::uint64_t& waiting)
{
    changes.clear();
    waiting = 0;
    // Chosen when the draw is below share · 2^64.
    const bool everyone = share >= 1;
    const auto bar = everyone ? std::uint64_t(0) : static_cast<std::uint64_t>(std::ldexp(share, 64));
    for (std::uint32_t node = 0; node < nodes.Nodes(); ++node) {
        const bool chosen = everyone || SplitMix(order) < bar;
        if (nodes.On(node) != nodes.Wants(node)) {
            ++waiting;
            if (chosen)
                changes.push_back(node);
        }
    }
    for (std::uint32_t node : changes)
        nodes.Flip(node, !nodes.On(node), step);
    nodes.ForgetCandidates();
    return changes.size();
}

// Synchronous cycles: the first step of each state's hash; a hash seen
// before is confirmed by keeping that state and comparing with it, waited
// for until as many steps have passed as lay between the two sightings.
class CycleWatch {
public:
    explicit CycleWatch(std::uint64_t hash) { m_seen.emplace(hash, 0); }
    struct Cycle {
        int period;
        int enters;
        int repeatsAt;  // the step whose state first came again
    };
    std::optional<Cycle> After(const NodeStates& nodes, int step)
    {
        const std::uint64_t hash = nodes.Hash();
        if (m_keptStep >= 0) {
            if (hash == m_keptHash) {
                bool same = true;
                for (std::uint32_t node = 0; node < nodes.Nodes() && same; ++node)
                    same = static_cast<std::uint8_t>(nodes.On(node)) == m_kept[node];
                if (same) {
                    // The state at keptStep first came at keptFrom: the run
                    // entered its cycle there (its hash was new until then)
                    // and first repeated at keptStep. The steps after it,
                    // which confirmed the repeat, are the cycle once more.
                    return Cycle { step - m_keptStep, m_keptFrom, m_keptStep };
                }
            }
            if (step >= m_keptUntil)
                m_keptStep = -1;  // the hashes met by chance
            return std::nullopt;
        }
        const auto [where, fresh] = m_seen.emplace(hash, step);
        if (!fresh) {
            m_kept.resize(nodes.Nodes());
            for (std::uint32_t node = 0; node < nodes.Nodes(); ++node)
                m_kept[node] = nodes.On(node);
            m_keptHash = hash;
            m_keptStep = step;
            m_keptFrom = where->second;
            m_keptUntil = step + (step - where->second);
            where->second = step;
        }
        return std::nullopt;
    }

private:
    std::unordered_map<std::uint64_t, int> m_seen;
    std::vector<std::uint8_t> m_kept;
    std::uint64_t m_keptHash = 0;
    int m_keptStep = -1, m_keptUntil = -1, m_keptFrom = -1;
};

}

NetworkRun RunNetwork(const Adjacency& graph, const NodeThresholds& thresholds, const std::vector<std::uint32_t>& seeds,
    const std::vector<std::uint32_t>& start, const NetworkRunSetup& setup, std::vector<std::int32_t>* firstStep, std::vector<std::uint8_t>* finalState)
{
    const std::uint32_t nodeCount = graph.Nodes();
    if (thresholds.entry.size() != nodeCount || thresholds.exit.size() != nodeCount)
        throw std::invalid_argument("thresholds for another number of nodes");
    const bool onlyEntries = std::all_of(thresholds.exit.begin(), thresholds.exit.end(), [](std::int32_t exit) { return exit == NodeThresholds::NeverLeaves; });
    if (onlyEntries && start.empty() && setup.update == Update::Sync)
        return Grow(graph, thresholds, seeds, setup, firstStep, finalState);
    NodeStates nodes(graph, thresholds, firstStep);
    for (std::uint32_t node : seeds)
        nodes.Hold(node);
    for (const auto* list : { &seeds, &start })
        for (std::uint32_t node : *list)
            if (!nodes.On(node))
                nodes.Flip(node, true, 0);
    if (setup.changes) {
        setup.changes->assign(1, {});
        for (std::uint32_t node = 0; node < nodeCount; ++node)
            if (nodes.On(node))
                setup.changes->front().push_back(node);
    }
    NetworkRun run;
    run.levels.push_back(nodes.Level());
    const int limit = setup.steps.value_or(std::min(setup.settleLimit, NetworkRunSetup::MaxSettleSteps));
    // At the first step every node is looked at; after it, only those whose
    // count changed.
    nodes.ForgetCandidates();
    bool everyone = true;
    std::uint64_t order = setup.orderSeed;
    std::vector<std::uint32_t> changes;
    std::vector<std::uint32_t> permutation;
    std::optional<CycleWatch> cycles;
    if (setup.update == Update::Sync && !setup.steps)
        cycles.emplace(nodes.Hash());

    for (int step = 1; step <= limit; ++step) {
        if (setup.stop && setup.stop->load())
            break;
        std::uint64_t changed = 0;
        if (setup.update == Update::Sync) {
            SyncStep(nodes, everyone, step, changes);
            changed = changes.size();
            if (setup.changes)
                setup.changes->push_back(changes);
        } else if (setup.update == Update::Partial) {
            std::uint64_t waiting = 0;
            changed = PartialStep(nodes, setup.share, step, order, changes, waiting);
            if (setup.changes)
                setup.changes->push_back(changes);
            // Settled only where nobody wants to change, chosen or not.
            if (waiting > changed)
                changed = std::max<std::uint64_t>(changed, 1);
        } else {
            if (setup.changes)
                setup.changes->emplace_back();
            changed = AsyncStep(nodes, step, order, permutation, setup.changes ? &setup.changes->back() : nullptr);
        }
        everyone = false;
        run.levels.push_back(nodes.Level());
        if (setup.progress)
            setup.progress(step, run.levels.back());
        if (setup.steps) {
            run.period = changed == 0 ? std::optional<int>(1) : std::nullopt;
            continue;
        }
        if (changed == 0) {
            run.period = 1;
            run.enters = step - 1;
            break;
        }
        if (!cycles)
            continue;
        if (const auto cycle = cycles->After(nodes, step)) {
            run.period = cycle->period;
            run.enters = cycle->enters;
            run.levels.resize(static_cast<std::size_t>(cycle->repeatsAt) + 1);
            if (setup.changes)
                setup.changes->resize(static_cast<std::size_t>(cycle->repeatsAt) + 1);
            break;
        }
    }
    if (finalState) {
        finalState->resize(nodeCount);
        for (std::uint32_t node = 0; node < nodeCount; ++node)
            (*finalState)[node] = nodes.On(node);
    }
    return run;
}

}
