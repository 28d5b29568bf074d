// Networks: a graph from a family, a file or arrays of ends; cascades on it
// drawn and run as the companion's cascade command draws and runs them, and
// the theory beside them.

#include "Shared.h"

#include "graph/Families.h"
#include "graph/GraphFiles.h"
#include "graph/Memory.h"
#include "graph/NetworkScan.h"
#include "graph/NodeChoice.h"
#include "graph/Realisation.h"
#include "results/PublishedResults.h"
#include "model/Network.h"
#include "model/Parallel.h"
#include "model/Population.h"
#include "model/Simulation.h"
#include "model/Theory.h"

#include <cmath>
#include <memory>

namespace tolvane::python {

namespace {

// The most nodes a graph holds (32-bit ids, one kept for none).
constexpr std::int64_t MaxNodes = std::numeric_limits<std::uint32_t>::max() - 1;

// A graph to run on: a family, drawn again for every run's seed, or a
// graph read or given once.
struct Network {
    // Either family or file is set, as the three From functions below build it. Code throughout
    // tests family first and then uses file without a null check, so a new way of making a Network
    // must keep this rule.
    std::optional<graph::Family> family;
    std::string text;  // the family's text or the file's path
    // Shared, because a scan's setup holds the graph too; a cascade's population takes just the
    // raw pointer.
    std::shared_ptr<graph::GraphFile> file;

    std::int64_t Nodes() const { return family ? family->nodes : file->graph.Nodes(); }
};

// Parses the text and draws nothing. The graph itself is built later, in GraphOf or within each
// run of a cascade, from that run's seed.
Network FromFamily(const std::string& text)
{
    const graph::FamilyText parsed = graph::ParseFamily(text);
    if (!parsed.family)
        throw GivenError("graph: " + parsed.problem);
    return Network { parsed.family, text, nullptr };
}

Network FromFile(const std::string& path, bool directed, const std::string& format, const std::vector<std::string>& values)
{
    // An empty format means that the reader detects it; a name that is given but not known is
    // refused before the file is touched.
    const std::optional<graph::GraphFormat> told = format.empty() ? graph::GraphFormat::Detect : graph::ParseGraphFormat(format);
    if (!told)
        throw GivenError("format: edgelist, csv, mtx, graphml, gml, pajek or gt, not '" + format + "'");
    std::atomic<bool> stop { false };
    // The same flag goes to Interruptible and, as control.cancel, to the reader, so a long read
    // can be broken off. The values list names the node properties to keep, which later serve as
    // thresholds or through Graph.values.
    auto file = Interruptible<std::shared_ptr<graph::GraphFile>>(stop, [&] {
        graph::ReadControl control;
        control.cancel = &stop;
        control.nodeValues = values;
        try {
            return std::make_shared<graph::GraphFile>(graph::ReadGraphFile(path, directed, control, *told));
        } catch (const graph::GraphWorkStopped&) {
            // A stopped read passes on as it is; the general handler below would treat it as
            // trouble with the file.
            throw;
        } catch (const std::exception& error) {
            // Called within the handler, because RethrowForFile may rethrow the exception in
            // flight.
            RethrowForFile(path, error);
        }
    });
    // A property with a NaN or an infinity is refused at once, naming the file, the node and the
    // property, so later users of nodeValues need not test for it.
    for (const auto& [name, numbers] : file->nodeValues)
        for (std::size_t node = 0; node < numbers.size(); ++node)
            if (!std::isfinite(numbers[node]))
                throw GivenError(path + ": node " + file->names[node] + "'s " + name + " is no finite number");
    return Network { std::nullopt, path, std::move(file) };
}

// Node ids from an array of whole numbers (any integer or whole-valued
// floating dtype), checked to be ids.
std::vector<std::uint32_t> IdsOf(const py::handle& given, const std::string& what)
{
    // ensure returns an empty array object for something numpy cannot convert, and the test below
    // covers that together with a wrong number of dimensions.
    const py::array array = py::array::ensure(given);
    if (!array || array.ndim() != 1)
        throw GivenError(what + ": give a one-dimensional array of node ids");
    std::vector<std::uint32_t> ids(static_cast<std::size_t>(array.size()));
    // Integers take their own path, so that they are compared exactly and a message can print the
    // value as given. Other dtypes go through doubles below.
    if (array.dtype().kind() == 'i' || array.dtype().kind() == 'u') {
        const auto values = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(array);
        // Unsigned 64-bit values are checked in their own type first, because the signed copy
        // wraps: 18446744073709551615 would appear there as -1 and the message would name a number
        // the caller never gave.
        if (array.dtype().kind() == 'u' && array.itemsize() == 8) {
            const auto big = py::array_t<std::uint64_t, py::array::c_style | py::array::forcecast>::ensure(array);
            for (py::ssize_t i = 0; i < big.size(); ++i)
                if (big.data()[i] >= MaxNodes)
                    throw GivenError(what + ": id " + std::to_string(big.data()[i]) + " is beyond the largest node id");
        }
        // MaxNodes is 4294967294, so the largest id accepted is 4294967293. The narrowing to 32
        // bits follows the check and therefore loses nothing.
        for (py::ssize_t i = 0; i < values.size(); ++i) {
            const std::int64_t value = values.data()[i];
            if (value < 0 || value >= static_cast<std::int64_t>(MaxNodes))
                throw GivenError(what + ": " + std::to_string(value) + " is no node id (0 … " + std::to_string(MaxNodes - 1) + ")");
            ids[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(value);
        }
        return ids;
    }
    // An empty Python list lands here too, since numpy gives it a floating dtype, and comes back
    // as no ids. NumbersOf refuses what cannot become numbers.
    const std::vector<double> numbers = NumbersOf(array, what);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const double value = numbers[i];
        // A whole value such as 3.0 passes and 3.5 fails the trunc test. Doubles hold every whole
        // number up to 2^53 exactly, far beyond the largest id, so the cast below is exact.
        if (!std::isfinite(value) || value != std::trunc(value) || value < 0 || value >= static_cast<double>(MaxNodes))
            throw GivenError(what + ": " + py::str(py::float_(value)).cast<std::string>() + " is no node id");
        ids[i] = static_cast<std::uint32_t>(value);
    }
    return ids;
}

Network FromEdges(const py::handle& sources, const py::handle& targets, std::optional<std::int64_t> nodes, bool directed,
    std::optional<std::vector<std::string>> names)
{
    // Both arrays are checked to be ids before their lengths are compared; position i in the two
    // makes one tie.
    std::vector<std::uint32_t> from = IdsOf(sources, "sources"), to = IdsOf(targets, "targets");
    if (from.size() != to.size())
        throw GivenError("targets: " + std::to_string(to.size()) + " ends for " + std::to_string(from.size()) + " sources; give one a tie");
    std::uint64_t count = 0;
    // The fewest nodes the ties allow is the largest end plus one: ends 0, 3 and 7 need 8 nodes.
    // Adding 1ULL widens the sum to 64 bits. Without ties the count stays 0.
    for (std::size_t i = 0; i < from.size(); ++i)
        count = std::max<std::uint64_t>(count, std::max(from[i], to[i]) + 1ULL);
    // Names alone also fix the number of nodes, so ten names with ties among nodes 0 to 7 give two
    // nodes without ties. Too few names are caught here, where the message can speak of names
    // rather than of a nodes argument that was not given.
    if (names && !nodes) {
        if (names->size() < count)
            throw GivenError("names: " + std::to_string(names->size()) + " names for " + std::to_string(count) + " nodes");
        nodes = static_cast<std::int64_t>(names->size());
    }
    if (nodes) {
        if (*nodes < 0 || *nodes > static_cast<std::int64_t>(MaxNodes))
            throw GivenError("nodes: 0 … " + std::to_string(MaxNodes) + ", not " + std::to_string(*nodes));
        // The subtraction in the message cannot wrap: nodes is not negative here, so this branch
        // needs a count of at least 1.
        if (static_cast<std::uint64_t>(*nodes) < count)
            throw GivenError("nodes: " + std::to_string(*nodes) + ", but a tie ends at node " + std::to_string(count - 1));
        count = static_cast<std::uint64_t>(*nodes);
    }
    // Can fail only when the caller gave both names and nodes; names alone set the count to their
    // own number above.
    if (names && names->size() != count)
        throw GivenError("names: " + std::to_string(names->size()) + " names for " + std::to_string(count) + " nodes");
    // An estimate of 24 bytes a tie and 16 a node, asked before the chunks and the graph are
    // built: 1,000,000 ties over 100,000 nodes come to 25,600,000 bytes.
    graph::CheckMemory(static_cast<std::uint64_t>(24.0 * static_cast<double>(from.size()) + 16.0 * static_cast<double>(count)), "the graph", "use a smaller graph");
    auto file = std::make_shared<graph::GraphFile>();
    // BuildAdjacency takes its ties in chunks; here a single one holds them all, reserved to its
    // full length.
    EdgeChunks chunks(1);
    chunks.front().reserve(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        chunks.front().emplace_back(from[i], to[i]);
    // Swapping with an empty vector gives the memory back, which clear would not do. The ties now
    // stand in the chunk, so two full copies need not stay alive while the graph is built.
    std::vector<std::uint32_t>().swap(from);
    std::vector<std::uint32_t>().swap(to);
    // Self-loops and repeated ties are counted into file->dropped, which the dropped property
    // shows to Python.
    file->graph = BuildAdjacency(static_cast<std::uint32_t>(count), directed, std::move(chunks), &file->dropped, std::max(1u, std::thread::hardware_concurrency()));
    if (names) {
        file->names = std::move(*names);
    } else {
        // Without names, each node is called by its id in decimal, so names always has one entry a
        // node and names_of can index it.
        file->names.reserve(count);
        for (std::uint64_t node = 0; node < count; ++node)
            file->names.push_back(std::to_string(node));
    }
    // The word "edges" takes the place of a path and turns up in messages, such as the one for the
    // memory of a cascade's runs.
    return Network { std::nullopt, "edges", std::move(file) };
}

// Returns a reference either to the network's own graph or to the caller's `built`, so both must
// outlive its use. For a graph read or given once, the seed is ignored and `built` stays
// untouched.
const Adjacency& GraphOf(const Network& network, std::uint32_t seed, Adjacency& built)
{
    if (!network.family)
        return network.file->graph;
    std::atomic<bool> stop { false };
    // Equal seeds build equal arguments for BuildFamily, as the family's own seed is mixed from
    // the caller's seed and the constant 1.
    built = Interruptible<Adjacency>(stop, [&] { return graph::BuildFamily(*network.family, graph::Mix(seed, 1), &stop); });
    return built;
}

// The start flag goes to the parser and also picks the wording: start nodes are described as
// random:FRACTION alone, while seeds may also be a count, the top degrees or a list.
graph::NodeChoice ChoiceOf(const std::string& what, const std::string& text, bool start)
{
    const std::optional<graph::NodeChoice> parsed = graph::ParseChoice(text, start);
    if (!parsed)
        throw GivenError(what + ": must be " + std::string(start ? "random:FRACTION with 0 ≤ FRACTION ≤ 1" : "random:FRACTION, count:K, top-degree:K or nodes:LIST")
            + ", not '" + text + "'");
    return *parsed;
}

// The population a cascade draws from, with the per-node thresholds it holds.
struct Drawn {
    // After Populate, the population may hold pointers to the two vectors below. A Drawn must
    // therefore stay where it is while the population is used; a copy would still point into the
    // first one.
    graph::NetworkPopulation population;
    std::vector<double> entryValues, exitValues;
};

// Checks the arguments and fills drawn.population, for Cascade and Theory alike. Thresholds come
// either as text or as an array, never both; entries are required and exits may be missing. The
// population keeps a raw pointer to the network's file, so the network must outlive it.
void Populate(Drawn& drawn, const Network& network, const std::optional<std::string>& entry, const std::optional<std::string>& exit, const py::handle& entryValues,
    const py::handle& exitValues, const std::string& crowd, const std::string& seeds, const std::optional<std::string>& start)
{
    graph::NetworkPopulation& population = drawn.population;
    population.family = network.family;
    population.file = network.file.get();
    if (!entry && entryValues.is_none())
        throw GivenError("entry: the entry thresholds are needed (a distribution such as 'const:18', or an array of each node's)");
    if (entry && !entryValues.is_none())
        throw GivenError("entry: give a distribution or each node's thresholds, not both");
    if (exit && !exitValues.is_none())
        throw GivenError("exit: give a distribution or each node's thresholds, not both");
    // A count of neighbours (count:K) or a distribution of shares of them.
    population.entryCount = entry ? graph::ParseCount(*entry) : std::nullopt;
    // When entries are counts or come as an array, the distribution is a mere filler of constant
    // 0, and entryCount or entryValues holds the real thresholds.
    population.entry = population.entryCount ? Distribution { Distribution::Kind::Constant, 0 } : DistributionOf("entry", entry.value_or("const:0"), false);
    population.exitCount = exit ? graph::ParseCount(*exit) : std::nullopt;
    // No exit, 'never' and a count all leave population.exit as it was; only a real distribution
    // is parsed here.
    if (exit && *exit != "never" && !population.exitCount)
        population.exit = DistributionOf("exit", *exit, true);
    // Entries and exits go through the same checks, with pointers in the tuples so that the
    // vectors in drawn are filled in place. The stored address is that of the vector in drawn, not
    // of a local copy.
    for (auto [given, values, what, pointer] : { std::tuple { &entryValues, &drawn.entryValues, "entry", &population.entryValues },
             std::tuple { &exitValues, &drawn.exitValues, "exit", &population.exitValues } }) {
        if (given->is_none())
            continue;
        // A family may join other nodes in every run, so an array fixed to node ids is taken only
        // with a given graph.
        if (network.family)
            throw GivenError(std::string(what) + ": each node's own thresholds need a graph of given nodes (a file or edges), not a family drawn again each run");
        *values = NumbersOf(*given, what);
        // One threshold a node, by position: a graph of 500 nodes needs exactly 500, and a shorter
        // or longer array is refused rather than cut or padded.
        if (static_cast<std::int64_t>(values->size()) != network.Nodes())
            throw GivenError(std::string(what) + ": " + std::to_string(values->size()) + " thresholds for " + std::to_string(network.Nodes()) + " nodes");
        for (std::size_t node = 0; node < values->size(); ++node)
            if (!std::isfinite((*values)[node]))
                throw GivenError(std::string(what) + ": node " + std::to_string(node) + "'s threshold is no finite number");
        *pointer = values;
    }
    if (crowd != "random" && crowd != "quantile")
        throw GivenError("crowd: 'random' or 'quantile', not '" + crowd + "'");
    population.crowd = crowd == "quantile" ? Crowd::Quantile : Crowd::Random;
    population.seeds = ChoiceOf("seeds", seeds, false);
    if (start)
        population.start = ChoiceOf("start", *start, true);
    // A list of seed nodes can name ids outside the graph, so it is held against the node count
    // where the graph is already there.
    if (network.file)
        if (const auto problem = graph::ListProblem(population.seeds, network.file->graph.Nodes()))
            throw GivenError("seeds: " + *problem);
}

py::list Cascade(const Network& network, const std::optional<std::string>& entry, const std::optional<std::string>& exit, const py::handle& entryValues,
    const py::handle& exitValues, const std::string& crowd, const std::string& seeds, const std::optional<std::string>& start, const std::string& update,
    std::optional<int> steps, std::optional<int> settleLimit, int runs, std::uint32_t seed, std::optional<int> threads, bool nodes)
{
    // Lives to the end of the function, since the worker threads read the population, and through
    // it the threshold vectors, during every run.
    Drawn drawn;
    Populate(drawn, network, entry, exit, entryValues, exitValues, crowd, seeds, start);
    const NetworkRunSetup setup = RunRuleOf(update, steps, settleLimit);
    if (runs < 1 || runs > 1000)
        throw GivenError("runs: 1 … 1000, not " + std::to_string(runs));
    // Refused for several runs, because each run would carry four more arrays with an entry for
    // every node.
    if (nodes && runs > 1)
        throw GivenError("nodes: each node's states are kept for one run; give runs=1");
    // No more threads than runs: 8 threads for 3 runs become 3. The memory estimates below
    // multiply by this width, so it has to be settled first.
    const int width = std::min(ThreadsOf(threads), runs);
    if (network.family) {
        const std::uint64_t bytes = graph::FamilyBytes(*network.family);
        // For a family every thread holds a graph of its own, so the estimate is multiplied by the
        // width. Dividing first finds a product that would overflow, and the largest 64-bit number
        // then stands for it instead of a small wrapped one.
        graph::CheckMemory(bytes > UINT64_MAX / static_cast<std::uint64_t>(width) ? UINT64_MAX : bytes * static_cast<std::uint64_t>(width),
            "the graph " + network.text + (width > 1 ? " (on " + std::to_string(width) + " threads)" : std::string()), width > 1 ? "use fewer nodes or threads=1" : "use fewer nodes");
    } else {
        // A given graph is shared by all threads; only the working memory of a run is counted once
        // a thread.
        graph::CheckMemory(graph::RunBytes(network.file->graph.Nodes()) * static_cast<std::uint64_t>(width), "runs on " + network.text, "use threads=1");
    }
    // What one run leaves behind. The vectors first and last and the thresholds are filled only
    // when nodes is set.
    struct Result {
        NetworkRun run;
        std::vector<std::int32_t> first;
        std::vector<std::uint8_t> last;
        NodeThresholds thresholds;
    };
    // All run seeds are derived before any thread starts, so run r gets the same seed whatever the
    // number of threads or the order in which they finish.
    const std::vector<std::uint32_t> runSeeds = RunSeeds(seed, runs);
    // Sized in advance, so each worker writes to the slot of its own index and no lock is needed.
    std::vector<Result> results(static_cast<std::size_t>(runs));
    std::atomic<bool> stop { false };
    Interruptible<bool>(stop, [&] {
        ForEachIndex(runs, width, [&](int r) {
            // Once the flag is set, runs not yet begun return at once; those under way have the
            // flag through Realise and mine.stop.
            if (stop)
                return;
            // Draws this run's graph, thresholds, held nodes and start nodes from its seed. The
            // object ends with the lambda, so whatever must outlast the run is copied into result.
            const graph::Realisation made = graph::Realise(drawn.population, runSeeds[static_cast<std::size_t>(r)], &stop);
            // A copy for each run, because orderSeed differs between runs and the shared setup
            // must not change under other threads.
            NetworkRunSetup mine = setup;
            mine.orderSeed = made.orderSeed;
            mine.stop = &stop;
            Result& result = results[static_cast<std::size_t>(r)];
            // Null pointers tell RunNetwork that no states by node are wanted.
            result.run = RunNetwork(made.Graph(), made.thresholds, made.held, made.start, mine, nodes ? &result.first : nullptr, nodes ? &result.last : nullptr);
            if (nodes)
                result.thresholds = made.thresholds;
        });
        return true;
    });
    // Python objects are made from here on, after the workers have finished; the lambda above
    // touches plain C++ data alone.
    py::list made;
    for (std::size_t r = 0; r < results.size(); ++r) {
        Result& result = results[r];
        py::dict run;
        run["seed"] = runSeeds[r];
        run["levels"] = Doubles(result.run.levels);
        run["final"] = result.run.Final();
        run["steps"] = result.run.Steps();
        run["period"] = result.run.period ? py::object(py::int_(*result.run.period)) : py::object(py::none());
        run["enters"] = result.run.enters ? py::object(py::int_(*result.run.enters)) : py::object(py::none());
        // The cycle is given only where the run has an entry step; otherwise both keys hold None,
        // so Python finds the same keys in every run.
        run["cycle"] = result.run.enters ? py::object(py::cast(result.run.CycleLevels())) : py::object(py::none());
        if (nodes) {
            run["first"] = ArrayOf(std::move(result.first));
            run["state"] = ArrayOf(std::move(result.last));
            // The loop below runs over the entries and indexes the exits alongside, so the two
            // threshold vectors must be of equal length.
            std::vector<double> entries(result.thresholds.entry.size()), exits(result.thresholds.exit.size());
            // Percent, or for thresholds that count neighbours the count.
            const double entryUnit = result.thresholds.entryCounts ? 1 : 100, exitUnit = result.thresholds.exitCounts ? 1 : 100;
            for (std::size_t node = 0; node < entries.size(); ++node) {
                // A stored 1800 becomes 18 percent, while a stored count of 3 neighbours stays 3.
                // The unit is a double, so fractions of a percent survive the division.
                entries[node] = result.thresholds.entry[node] / entryUnit;
                // The marker for nodes that never leave is tested before dividing, since it is no
                // threshold; Python sees NaN for it.
                exits[node] = result.thresholds.exit[node] == NodeThresholds::NeverLeaves ? std::nan("") : result.thresholds.exit[node] / exitUnit;
            }
            run["entry"] = ArrayOf(std::move(entries));
            run["exit"] = ArrayOf(std::move(exits));
        }
        made.append(run);
    }
    return made;
}

// A scan over graphs as `tolvane-cli scan --graph` runs it: a family whose
// text holds the varied name, or a graph read once (`network`); a column a
// field, a row a value.
py::dict ScanNetworks(const std::string& familyText, const Network* network, const std::string& vary, const std::string& entry, const std::string& exit,
    const std::string& entryFrom, const std::string& exitFrom, const std::string& crowd, const std::string& seeds, const std::string& start,
    const std::string& update, std::optional<int> steps, std::optional<int> settleLimit, int repeats, std::uint32_t seed, double global, bool theory,
    std::optional<int> threads, bool cycles)
{
    graph::NetworkScanSetup setup;
    std::string problem;
    // The vary text yields the name that is varied and its values; on failure the parser has put
    // its reason into problem.
    const auto grid = ParseVaryText(vary, problem);
    if (!grid)
        throw GivenError("vary: " + problem);
    std::tie(setup.variable, setup.grid) = *grid;
    // A Network made from a family is refused, since its text is already parsed with fixed
    // numbers. A scan over a family needs the raw text, in which the varied name still stands
    // where a number would.
    if (network) {
        if (network->family)
            throw GivenError("graph: give a family's text with the varied name in it (\"er:10000,Z\"), or a graph read from a file or edges");
        // Shares ownership, so the setup keeps the graph alive by itself.
        setup.file = network->file;
        setup.filePath = network->text;
    } else {
        setup.family = familyText;
    }
    if (entry.empty() && entryFrom.empty())
        throw GivenError("entry: a scan over graphs needs the nodes' entry thresholds (a distribution, or a property of the file's nodes)");
    if (!entryFrom.empty() && !entry.empty())
        throw GivenError("entry: give a distribution or a property's name, not both");
    if (theory && !entryFrom.empty())
        throw GivenError("theory: the theory takes a distribution of entries, not each node's own");
    // Read from left to right: an unused name is skipped, a scan without a given graph has no
    // properties at all, and only then is the file looked at. The order keeps the null network
    // from being used.
    for (const auto& [name, what] : { std::pair { &entryFrom, "entry_from" }, { &exitFrom, "exit_from" } })
        if (!name->empty() && (!network || !network->file->nodeValues.count(*name)))
            throw GivenError(std::string(what) + ": the graph holds no property '" + *name + "' (read it with properties=[…])");
    setup.entry = entry;
    // 'never' is stored as no exit text, which the test for swings further down relies on.
    setup.exit = exit == "never" ? std::string() : exit;
    setup.entryFrom = entryFrom;
    setup.exitFrom = exitFrom;
    if (crowd != "random" && crowd != "quantile")
        throw GivenError("crowd: 'random' or 'quantile', not '" + crowd + "'");
    setup.crowd = crowd == "quantile" ? Crowd::Quantile : Crowd::Random;
    setup.seedsText = seeds;
    setup.startText = start;
    // partial:A with the varied name for A: the share at each value.
    const bool varied = !ParseUpdate(update) && update.starts_with("partial:");
    // A share written as the varied name does not parse as a number, so 'sync' stands in while
    // steps and settle_limit are checked. With vary 'A=0.1…' style names, update='partial:A' takes
    // this way, and the text itself goes into updateText below.
    setup.rule = RunRuleOf(varied ? "sync" : update, steps, settleLimit);
    if (varied)
        setup.updateText = update;
    if (repeats < 1 || repeats > 1'000'000)
        throw GivenError("repeats: 1 … 1,000,000, not " + std::to_string(repeats));
    setup.repeats = repeats;
    setup.seed = seed;
    // The finite test is needed for NaN, which would pass both comparisons. 0 is allowed and 100
    // is not.
    if (!std::isfinite(global) || global < 0 || global >= 100)
        throw GivenError("global_share: a percentage 0 ≤ P < 100");
    setup.global = global;
    setup.theory = theory;
    setup.threads = ThreadsOf(threads);
    setup.keepCycles = cycles;
    // Without this, every row would repeat the same setting, for instance when Z is varied but the
    // graph is written er:10000,4 and Z stands nowhere else.
    if (!graph::VariedSomewhere(setup))
        throw GivenError("vary: '" + setup.variable + "' stands nowhere in the graph, entry, exit, seeds, start or update; write it in place of a number");
    // The remaining checks on the whole setup come as a text or nothing. They run before the
    // memory estimate, which therefore works on a setup that passed them.
    if (const auto found = graph::CheckNetworkScan(setup))
        throw GivenError((network ? network->text + ": " : std::string("graph: ")) + *found);
    graph::CheckNetworkScanMemory(setup);
    std::atomic<bool> stop { false };
    auto rows = Interruptible<std::vector<graph::NetworkRow>>(stop, [&] {
        std::vector<graph::NetworkRow> all;
        graph::RunNetworkScan(
            setup, [&](const graph::NetworkRow& row) {
                // Throwing is the way to leave RunNetworkScan from within its callback; the rows
                // gathered so far are then dropped.
                if (stop)
                    throw graph::GraphWorkStopped();
                // The row is copied because the callback receives it as const, and then its finals
                // are emptied: the columns below use only the summary figures, so a long scan need
                // not hold every run's final level.
                all.push_back(row);
                all.back().finals.clear();
                if (!cycles)
                    all.back().cycles.clear();
            },
            {});
        return all;
    });
    // Where runs may fall and swing (exits, start nodes), a count of spreads
    // that only grow says nothing: NaN, as the companion leaves it empty.
    const bool swings = !setup.exit.empty() || !setup.startText.empty();
    std::vector<double> value, mean, min, q25, median, q75, max, above, global_, condition, final;
    std::vector<std::int64_t> networks;
    // Bytes rather than vector<bool>, which packs its bits and offers no plain array for numpy to
    // read.
    std::vector<std::uint8_t> possible;
    for (const graph::NetworkRow& row : rows) {
        value.push_back(row.value);
        networks.push_back(row.realisations);
        mean.push_back(row.mean);
        min.push_back(row.min);
        q25.push_back(row.q25);
        median.push_back(row.median);
        q75.push_back(row.q75);
        max.push_back(row.max);
        above.push_back(row.shareAboveHalf);
        // NaN fills the whole column when runs can swing, so the key share_global exists in either
        // case.
        global_.push_back(swings ? std::nan("") : row.shareGlobal);
        // The theory vectors grow only for rows that have a theory, so they may end up shorter
        // than the other columns; the length test below deals with that.
        if (row.theory) {
            possible.push_back(row.theory->possible);
            condition.push_back(row.theory->condition);
            final.push_back(row.theory->final);
        }
    }
    py::dict columns;
    columns["value"] = Doubles(value);
    columns["networks"] = ArrayOf(std::move(networks));
    for (const auto& [name, values] : { std::pair { "mean", &mean }, { "min", &min }, { "q25", &q25 }, { "median", &median }, { "q75", &q75 }, { "max", &max },
             { "share_above_half", &above }, { "share_global", &global_ } })
        columns[name] = Doubles(*values);
    // Python gets one list entry a row, in the order of the value column.
    if (cycles) {
        py::list each;
        for (const graph::NetworkRow& row : rows)
            each.append(py::cast(row.cycles));
        columns["cycles"] = each;
    }
    // The three columns appear only if every row has a theory. With a gap, later values would
    // slide up beside the wrong row, so then all three are left out.
    if (theory && possible.size() == rows.size()) {
        // Built from a pointer without an owner, so pybind11 copies the bytes and the local vector
        // may go.
        columns["theory_possible"] = py::array_t<bool>(static_cast<py::ssize_t>(possible.size()), reinterpret_cast<const bool*>(possible.data()));
        columns["theory_condition"] = Doubles(condition);
        columns["theory_final"] = Doubles(final);
    }
    return columns;
}

// A window of mean degrees; its high end None where it is still open.
py::object WindowOf(const std::pair<double, double>& window)
{
    return py::make_tuple(window.first, std::isfinite(window.second) ? py::object(py::float_(window.second)) : py::object(py::none()));
}

// The theory for the network's own description, through the same Populate as a cascade but without
// exits, thresholds by node or start nodes. Gives None where PopulationTheory has no answer.
py::object Theory(const Network& network, const std::string& entry, const std::string& seeds)
{
    Drawn drawn;
    Populate(drawn, network, entry, std::nullopt, py::none(), py::none(), "random", seeds, std::nullopt);
    const std::optional<CascadeTheory> theory = graph::PopulationTheory(drawn.population);
    if (!theory)
        return py::none();
    py::dict made;
    made["cascades_possible"] = theory->possible;
    made["condition"] = theory->condition;
    if (theory->conditionBeyondOwn)
        made["condition_beyond_own"] = *theory->conditionBeyondOwn;
    made["final"] = theory->final;
    // The window key is set only where both the entry probabilities and a window exist, so callers
    // must allow for a missing key; TheoryOf puts None there instead.
    if (const auto entries = EntryProbabilities(drawn.population.entry))
        if (const auto window = CascadeWindow(*entries))
            made["window"] = WindowOf(*window);
    return made;
}

// The theory for a degree distribution as `tolvane-cli theory` gives it.
py::dict TheoryOf(const std::string& entry, const std::string& degreesText, const std::optional<std::string>& seeds, bool window)
{
    // A distribution can parse well and still have no probabilities for the theory, hence two
    // separate errors: one from DistributionOf and one here.
    const auto entries = EntryProbabilities(DistributionOf("entry", entry, false));
    if (!entries)
        throw GivenError("entry: the theory takes normal, uniform or const entries");
    const std::optional<DegreeDistribution> degrees = ParseDegrees(degreesText);
    if (!degrees)
        throw GivenError("degrees: must be poisson:Z, regular:K or powerlaw:GAMMA,KMIN,KMAX, not '" + degreesText + "'");
    if (window && degrees->kind != DegreeDistribution::Kind::Poisson)
        throw GivenError("window: the window is over the mean of Poisson degrees; give degrees=\"poisson:Z\"");
    // 0 stands for seeds that were not given. An explicit random:0 is refused below.
    double fraction = 0;
    if (seeds) {
        const std::optional<double> given = ParseSeedFraction(*seeds);
        if (!given || *given == 0)
            throw GivenError("seeds: random:FRACTION with 0 < FRACTION ≤ 1, not '" + *seeds + "'");
        fraction = *given;
    }
    const CascadeTheory theory = CascadeTheoryOf(*degrees, *entries, fraction);
    py::dict made;
    made["cascades_possible"] = theory.possible;
    made["condition"] = theory.condition;
    if (theory.conditionBeyondOwn)
        made["condition_beyond_own"] = *theory.conditionBeyondOwn;
    made["final"] = theory.final;
    if (window) {
        const auto range = CascadeWindow(*entries);
        // When asked for, the key is always there, with None for no window; when not asked for, it
        // is missing.
        made["window"] = range ? WindowOf(*range) : py::object(py::none());
    }
    return made;
}

}

void AddNetworks(py::module_& module)
{
    // No constructor is bound, so Python gets a Graph from the graph_from functions below, which
    // keep the rule of either a family or a file.
    py::class_<Network>(module, "Graph", "A graph to run on (see tolvane.Network).")
        .def_property_readonly("nodes", &Network::Nodes)
        .def_property_readonly("edges", [](const Network& network) -> py::object {
            // Every seed draws a family anew, so there is no one number of edges to give; None
            // says so.
            if (network.family)
                return py::none();
            return py::int_(network.file->graph.Edges());
        })
        .def_property_readonly("directed", [](const Network& network) { return !network.family && network.file->graph.directed; })
        .def_property_readonly("is_family", [](const Network& network) { return network.family.has_value(); })
        .def_property_readonly("text", [](const Network& network) { return network.text; })
        .def_property_readonly("names", [](const Network& network) -> py::object {
            if (network.family)
                return py::none();
            return py::cast(network.file->names);
        })
        .def_property_readonly("dropped", [](const Network& network) {
            // Self-loops first, then repeated ties; a family reports zeros, having no file to
            // count from.
            return network.family ? py::make_tuple(0, 0) : py::make_tuple(network.file->dropped.selfLoops, network.file->dropped.repeated);
        })
        .def_property_readonly("notes", [](const Network& network) { return network.family ? std::vector<std::string>() : network.file->notes; })
        .def("names_of", [](const Network& network, const std::vector<std::int64_t>& nodes) {
            // The names of a few nodes, without making every name a Python string.
            if (network.family)
                throw GivenError("seeds: a family's nodes have no names; choose them as 'count:K', 'random:F' or 'top-degree:K'");
            std::vector<std::string> names;
            names.reserve(nodes.size());
            for (const std::int64_t node : nodes) {
                // The lower bound is tested before the cast, because a negative id turned into
                // size_t would become a huge index.
                if (node < 0 || node >= static_cast<std::int64_t>(network.file->names.size()))
                    throw GivenError("seeds: node " + std::to_string(node) + " is not among the " + std::to_string(network.file->names.size()) + " nodes");
                names.push_back(network.file->names[static_cast<std::size_t>(node)]);
            }
            return names;
        })
        .def("values", [](const Network& network, const std::string& name) -> py::object {
            // None covers both a family and a property that was not read, so the caller cannot
            // tell the two apart from this answer.
            if (!network.family)
                if (const auto found = network.file->nodeValues.find(name); found != network.file->nodeValues.end())
                    return Doubles(found->second);
            return py::none();
        });
    module.def("graph_from_family", &FromFamily, py::arg("text"));
    module.def("graph_from_file", &FromFile, py::arg("path"), py::arg("directed") = false, py::arg("format") = "", py::arg("values") = std::vector<std::string>());
    // The only binding of the three with optional nodes and names; left as None, both are worked
    // out from the ties.
    module.def("graph_from_edges", &FromEdges, py::arg("sources"), py::arg("targets"), py::arg("nodes") = py::none(), py::arg("directed") = false,
        py::arg("names") = py::none());
    module.def(
        "degrees", [](const Network& network, std::uint32_t seed) {
            // Storage for a family's graph; it must be declared before the reference and live as
            // long, as GraphOf may return this very object.
            Adjacency built;
            const Adjacency& graph = GraphOf(network, seed, built);
            std::vector<std::uint32_t> degrees(graph.Nodes());
            for (std::uint32_t node = 0; node < graph.Nodes(); ++node)
                degrees[node] = graph.Degree(node);
            return ArrayOf(std::move(degrees));
        },
        py::arg("graph"), py::arg("seed") = 0);
    module.def(
        "ties", [](const Network& network, std::uint32_t seed) {
            Adjacency built;
            const Adjacency& graph = GraphOf(network, seed, built);
            std::vector<std::uint32_t> from, to;
            from.reserve(graph.Edges());
            to.reserve(graph.Edges());
            // The slice from offsets[node] to offsets[node + 1] is this node's list. An undirected
            // tie stands in the lists of both ends, so it is taken only where the other end is
            // larger: 2 and 5 are written once, at node 2, and skipped at node 5. Directed ties
            // stand once and are all taken.
            for (std::uint32_t node = 0; node < graph.Nodes(); ++node)
                for (std::uint64_t at = graph.offsets[node]; at < graph.offsets[node + 1]; ++at)
                    if (graph.directed || graph.seenBy[at] > node) {
                        // A node's list holds those who see it: a directed tie runs to them.
                        from.push_back(node);
                        to.push_back(graph.seenBy[at]);
                    }
            // Two arrays of equal length, where position i in both gives one tie, the same shape
            // graph_from_edges takes.
            return py::make_tuple(ArrayOf(std::move(from)), ArrayOf(std::move(to)));
        },
        py::arg("graph"), py::arg("seed") = 0);
    // No defaults here: the caller passes every argument, with None for those left open.
    module.def("cascade", &Cascade, py::arg("graph"), py::arg("entry"), py::arg("exit"), py::arg("entry_values"), py::arg("exit_values"), py::arg("crowd"),
        py::arg("seeds"), py::arg("start"), py::arg("update"), py::arg("steps"), py::arg("settle_limit"), py::arg("runs"), py::arg("seed"), py::arg("threads"),
        py::arg("nodes"));
    module.def("scan_networks", &ScanNetworks, py::arg("family"), py::arg("graph"), py::arg("vary"), py::arg("entry"), py::arg("exit"), py::arg("entry_from"),
        py::arg("exit_from"), py::arg("crowd"), py::arg("seeds"), py::arg("start"), py::arg("update"), py::arg("steps"), py::arg("settle_limit"), py::arg("repeats"),
        py::arg("seed"), py::arg("global_share"), py::arg("theory"), py::arg("threads"), py::arg("cycles"));
    module.def("published_results", [] {
        py::list made;
        for (const results::PublishedResult& result : results::PublishedResults())
            made.append(py::make_tuple(result.name, result.summary, result.citation));
        return made;
    });
    module.def(
        "reproduce", [](const std::string& name, bool quick, std::optional<int> threads) {
            // A pointer to an entry of the published results, or null for an unknown name; it is
            // used again after the run for the name and the citation.
            const results::PublishedResult* result = results::FindPublishedResult(name);
            if (!result)
                throw GivenError("name: '" + name + "' is no result this package reproduces; tolvane.published() lists them");
            results::Run run;
            run.quick = quick;
            run.threads = ThreadsOf(threads);
            std::atomic<bool> stop { false };
            // The result's own function does the work under Interruptible; the checks are turned
            // into Python objects only afterwards.
            const results::Reproduction made = Interruptible<results::Reproduction>(stop, [&] { return result->reproduce(run); });
            py::list checks;
            for (const results::Check& check : made.checks) {
                py::dict one;
                one["what"] = check.what;
                one["paper"] = check.paper;
                one["ours"] = check.ours;
                one["low"] = check.low;
                one["high"] = check.high;
                one["why"] = check.why;
                // Each check judges itself through Passes, and the answer's own pass comes from
                // the reproduction as a whole, so Python need not compare ours with low and high.
                one["pass"] = check.Passes();
                checks.append(one);
            }
            py::dict answer;
            answer["name"] = result->name;
            answer["citation"] = result->citation;
            answer["setup"] = made.setup;
            answer["quick"] = quick;
            answer["checks"] = checks;
            answer["pass"] = made.Passes();
            return answer;
        },
        py::arg("name"), py::arg("quick") = false, py::arg("threads") = py::none());
    module.def("theory_of", &TheoryOf, py::arg("entry"), py::arg("degrees"), py::arg("seeds"), py::arg("window"));
    module.def("theory", &Theory, py::arg("graph"), py::arg("entry"), py::arg("seeds"));
}

}
