#include "Graph.h"

#include "Decompress.h"
#include "model/Decimal.h"

#include <igraph.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
#include <condition_variable>
#include <deque>
#include <dlfcn.h>
#include <limits>
#include <memory>
#include <optional>
#include <mutex>
#include <random>
#include <unordered_map>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::graph {

namespace {

constexpr std::int64_t MaxNodes = std::numeric_limits<std::uint32_t>::max() - 1;

// igraph and the libraries it needs (XML, Unicode, linear algebra) are
// loaded when a graph first needs them, not when the program starts: the
// companion's other commands start as fast as they did before networks.
#define TOLVANE_IGRAPH_FUNCTIONS(X)                                                                                                                         \
    X(igraph_barabasi_game)                                                                                                                                \
    X(igraph_cattribute_has_attr)                                                                                                                          \
    X(igraph_cattribute_VAN)                                                                                                                               \
    X(igraph_cattribute_VAS)                                                                                                                               \
    X(igraph_create)                                                                                                                                       \
    X(igraph_degree_sequence_game)                                                                                                                         \
    X(igraph_destroy)                                                                                                                                      \
    X(igraph_ecount)                                                                                                                                       \
    X(igraph_error_handler_ignore)                                                                                                                         \
    X(igraph_is_directed)                                                                                                                                  \
    X(igraph_k_regular_game)                                                                                                                               \
    X(igraph_layout_fruchterman_reingold)                                                                                                                  \
    X(igraph_matrix_destroy)                                                                                                                               \
    X(igraph_matrix_init)                                                                                                                                  \
    X(igraph_read_graph_gml)                                                                                                                               \
    X(igraph_read_graph_graphml)                                                                                                                           \
    X(igraph_read_graph_pajek)                                                                                                                             \
    X(igraph_rng_default)                                                                                                                                  \
    X(igraph_rng_seed)                                                                                                                                     \
    X(igraph_set_attribute_table)                                                                                                                          \
    X(igraph_set_error_handler)                                                                                                                            \
    X(igraph_set_warning_handler)                                                                                                                          \
    X(igraph_strerror)                                                                                                                                     \
    X(igraph_vcount)                                                                                                                                       \
    X(igraph_vector_int_view)                                                                                                                              \
    X(igraph_warning_handler_ignore)

struct IgraphLibrary {
#define TOLVANE_DECLARE(name) decltype(&::name) name = nullptr;
    TOLVANE_IGRAPH_FUNCTIONS(TOLVANE_DECLARE)
#undef TOLVANE_DECLARE
    igraph_attribute_table_t* igraph_cattribute_table = nullptr;
    std::string problem;
};

const IgraphLibrary& Igraph()
{
#ifdef TOLVANE_WITHOUT_IGRAPH
    // A build that cannot load libraries (the web page's) has no igraph.
    throw std::runtime_error("preferential attachment, regular and configuration-model graphs, GraphML and GML files need the graph library "
                             "igraph, which only the desktop programs load");
#endif
    static const IgraphLibrary library = [] {
        IgraphLibrary loaded;
        void* handle = dlopen(TOLVANE_IGRAPH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            loaded.problem = dlerror();
            return loaded;
        }
#define TOLVANE_LOAD(name)                                                                                                                                 \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(dlsym(handle, #name));                                                                          \
    if (!loaded.name)                                                                                                                                      \
        loaded.problem = std::string(TOLVANE_IGRAPH_LIBRARY) + " has no " #name;
        TOLVANE_IGRAPH_FUNCTIONS(TOLVANE_LOAD)
#undef TOLVANE_LOAD
        loaded.igraph_cattribute_table = static_cast<igraph_attribute_table_t*>(dlsym(handle, "igraph_cattribute_table"));
        if (!loaded.igraph_cattribute_table)
            loaded.problem = std::string(TOLVANE_IGRAPH_LIBRARY) + " has no igraph_cattribute_table";
        return loaded;
    }();
    if (!library.problem.empty())
        throw std::runtime_error("the graph library igraph cannot be loaded (" + library.problem + "); install libigraph3");
    return library;
}

// igraph keeps its random generator and its error handler for the whole
// process: every call into it holds this lock.
std::mutex& IgraphLock()
{
    static std::mutex lock;
    return lock;
}

// What igraph said of its last error, for the message.
std::string& IgraphReason();

void PrepareIgraph()
{
    static const bool prepared = [] {
        // igraph's own handler that ignores an error also frees what the
        // failed call made; the reason is kept for the message first.
        Igraph().igraph_set_error_handler([](const char* reason, const char* file, int line, igraph_error_t error) {
            IgraphReason() = reason ? reason : "";
            Igraph().igraph_error_handler_ignore(reason, file, line, error);
        });
        Igraph().igraph_set_warning_handler(Igraph().igraph_warning_handler_ignore);
        Igraph().igraph_set_attribute_table(Igraph().igraph_cattribute_table);
        return true;
    }();
    (void)prepared;
}

// Owns an igraph graph for the length of a scope.
struct IgraphGraph {
    igraph_t graph;
    bool made = false;
    ~IgraphGraph()
    {
        if (made)
            Igraph().igraph_destroy(&graph);
    }
};

std::optional<double> Number(std::string_view text)
{
    return ReadDecimal(text);
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
}

bool Whole(double value)
{
    return value == std::floor(value);
}

// Bytes as a whole number, UINT64_MAX for anything at or beyond it.
std::uint64_t SaturatingBytes(double bytes)
{
    return !(bytes < 18446744073709549568.0) ? UINT64_MAX : bytes <= 0 ? 0 : static_cast<std::uint64_t>(std::ceil(bytes));
}

// Peak bytes igraph's readers take, per node and per edge the file holds
// (its parse tree, its graph and attributes, and the adjacency made from
// them): fitted to the companion's peaks on files of two shapes, a few
// edges a node and a few nodes an edge (tests/cli/limits_test.sh compares
// them with the peaks).
struct ReaderCost {
    double node, edge;
};
constexpr ReaderCost GraphMLCost { 200, 64 }, GMLCost { 600, 520 };
// Pajek: per vertex the header declares, and per line (a vertex's name or
// an edge) of the file.
constexpr ReaderCost PajekCost { 180, 46 };

// An edge list's reading: an edge as read.
constexpr double EdgeBytes = 8;
// An edge list's pipeline at work: the blocks in flight, their bytes and
// the ties parsed from them (typical lines).
constexpr double ReaderWorkBytes = 6 << 20;

// The families igraph makes, at their peak: igraph's graph with its
// generator's working lists, the degrees drawn, the adjacency made from it
// and a run (bytes per node and per edge end, fitted to peaks measured at
// two mean degrees each).
constexpr double RegularNodeBytes = 125, RegularEndBytes = 48;
constexpr double PreferentialNodeBytes = 32, PreferentialEndBytes = 29;
constexpr double ConfigNodeBytes = 40, ConfigEndBytes = 29;
// A run beside its graph: thresholds, states, counts, first steps, an order.
constexpr double RunNodeBytes = 20;

struct Rng {
    std::uint64_t state;
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in (0, 1).
    double Unit() { return (static_cast<double>(Next() >> 11) + 0.5) / 9007199254740992.0; }
    std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(Next() % bound); }
};

using EdgeSink = std::function<void(std::uint32_t, std::uint32_t)>;

// Asks now and then whether the work is to stop, and throws if so.
class StopCheck {
public:
    explicit StopCheck(const std::atomic<bool>* stop) : m_stop(stop) { }
    void operator()()
    {
        if (m_stop && (++m_calls & 0xFFFF) == 0 && m_stop->load())
            throw GraphWorkStopped();
    }

private:
    const std::atomic<bool>* m_stop;
    std::uint32_t m_calls = 0;
};

// G(n, p) with p = Z / (N − 1), pair by pair, skipping geometrically (the
// gaps between kept pairs), so that its cost follows the edges, not N².
void ErdosRenyiEdges(std::uint32_t n, double z, std::uint64_t seed, const EdgeSink& edge, StopCheck stop)
{
    if (n < 2 || z <= 0)
        return;
    const double p = std::min(1.0, z / (n - 1));
    Rng rng { seed };
    if (p >= 1) {
        for (std::uint32_t v = 1; v < n; ++v)
            for (std::uint32_t w = 0; w < v; ++w) {
                stop();
                edge(v, w);
            }
        return;
    }
    const double logQ = std::log1p(-p);
    // A gap as long as all the pairs (n < 2^32 has fewer than 2^63) ends the
    // graph: a tiny p (a mean degree of 1e-20) draws gaps past any integer.
    const double pairs = static_cast<double>(n) * (static_cast<double>(n) - 1) / 2;
    std::int64_t v = 1, w = -1;
    while (v < n) {
        const double gap = std::floor(std::log(rng.Unit()) / logQ);
        if (!(gap < pairs))
            return;
        w += 1 + static_cast<std::int64_t>(gap);
        while (w >= v && v < n) {
            w -= v;
            ++v;
        }
        if (v < n) {
            stop();
            edge(static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(w));
        }
    }
}

// The ring lattice; with `rewire` above 0, each tie's far end moved to a
// node drawn at random with that probability (a drawn tie that is already
// there, or the node itself, is drawn again).
void RingEdges(std::uint32_t n, std::uint32_t r, double rewire, std::uint64_t seed, const EdgeSink& edge, StopCheck stop)
{
    Rng rng { seed };
    for (std::uint32_t v = 0; v < n; ++v) {
        for (std::uint32_t k = 1; k <= r; ++k) {
            std::uint32_t w = static_cast<std::uint32_t>((static_cast<std::uint64_t>(v) + k) % n);
            if (rewire > 0 && rng.Unit() < rewire) {
                do
                    w = rng.Below(n);
                while (w == v);
            }
            stop();
            edge(v, w);
        }
    }
}

Adjacency FromIgraph(const igraph_t& graph, bool directed)
{
    const auto nodes = static_cast<std::uint32_t>(Igraph().igraph_vcount(&graph));
    const igraph_integer_t edges = Igraph().igraph_ecount(&graph);
    return BuildAdjacency(nodes, directed, [&](const EdgeSink& edge) {
        for (igraph_integer_t e = 0; e < edges; ++e)
            edge(static_cast<std::uint32_t>(IGRAPH_FROM(&graph, e)), static_cast<std::uint32_t>(IGRAPH_TO(&graph, e)));
    });
}

void Check(igraph_error_t status, const char* what)
{
    if (status != IGRAPH_SUCCESS)
        throw std::runtime_error(std::string(what) + ": " + Igraph().igraph_strerror(status));
}

std::vector<igraph_integer_t> DegreeSequence(const Family& family, std::uint64_t seed, StopCheck stop)
{
    std::mt19937_64 engine(seed);
    const auto n = static_cast<std::size_t>(family.nodes);
    std::vector<igraph_integer_t> degrees(n);
    if (family.kind == Family::Kind::ConfigPoisson) {
        std::poisson_distribution<igraph_integer_t> poisson(family.a);
        for (auto& degree : degrees) {
            stop();
            degree = std::min<igraph_integer_t>(poisson(engine), family.nodes - 1);
        }
    } else {
        // P(k) ∝ k^−γ on KMIN … KMAX, drawn through its cumulative sums.
        const auto low = static_cast<std::int64_t>(family.b), high = static_cast<std::int64_t>(family.c);
        std::vector<double> cumulative;
        double sum = 0;
        cumulative.reserve(static_cast<std::size_t>(high - low + 1));
        for (std::int64_t k = low; k <= high; ++k) {
            stop();
            cumulative.push_back(sum += std::pow(static_cast<double>(k), -family.gamma));
        }
        std::uniform_real_distribution<double> unit(0, sum);
        for (auto& degree : degrees) {
            stop();
            degree = low + (std::upper_bound(cumulative.begin(), cumulative.end(), unit(engine)) - cumulative.begin());
        }
    }
    // An odd sum of degrees cannot be paired: the last node takes one more
    // (or one fewer).
    igraph_integer_t total = 0;
    for (auto degree : degrees)
        total += degree;
    if (total % 2 != 0)
        degrees.back() += degrees.back() + 1 < family.nodes ? 1 : -1;
    return degrees;
}

}

FamilyText ParseFamily(std::string_view text)
{
    FamilyText result;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        result.problem = "a graph family is KIND:NUMBERS (er:N,Z, regular:N,K, ring:N,R, ws:N,R,P, ba:N,M, config:N,poisson:Z or config:N,powerlaw:GAMMA,KMIN,KMAX)";
        return result;
    }
    const std::string_view kind = text.substr(0, colon);
    std::string_view rest = text.substr(colon + 1);
    Family family;
    std::vector<std::string_view> parts;
    if (kind == "config") {
        const std::size_t comma = rest.find(',');
        parts.push_back(rest.substr(0, comma));
        const std::string_view degrees = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t inner = degrees.find(':');
        const std::string_view degreeKind = degrees.substr(0, inner);
        if (inner == std::string_view::npos || (degreeKind != "poisson" && degreeKind != "powerlaw")) {
            result.problem = "config:N,DEGREES takes poisson:Z or powerlaw:GAMMA,KMIN,KMAX";
            return result;
        }
        family.kind = degreeKind == "poisson" ? Family::Kind::ConfigPoisson : Family::Kind::ConfigPowerLaw;
        for (std::string_view part : Split(degrees.substr(inner + 1), ','))
            parts.push_back(part);
    } else {
        parts = Split(rest, ',');
        if (kind == "er")
            family.kind = Family::Kind::ErdosRenyi;
        else if (kind == "regular")
            family.kind = Family::Kind::Regular;
        else if (kind == "ring")
            family.kind = Family::Kind::Ring;
        else if (kind == "ws")
            family.kind = Family::Kind::SmallWorld;
        else if (kind == "ba")
            family.kind = Family::Kind::Preferential;
        else {
            result.problem = "unknown graph family '" + std::string(kind) + "' (er, regular, ring, ws, ba or config)";
            return result;
        }
    }
    const std::size_t wanted = family.kind == Family::Kind::SmallWorld ? 3 : family.kind == Family::Kind::ConfigPowerLaw ? 4 : 2;
    std::vector<double> numbers;
    for (std::string_view part : parts) {
        const auto number = Number(part);
        if (!number) {
            result.problem = "'" + std::string(part) + "' in the graph family " + std::string(text) + " is no number";
            return result;
        }
        numbers.push_back(*number);
    }
    if (numbers.size() != wanted) {
        result.problem = "the graph family " + std::string(text) + " takes " + std::to_string(wanted) + " numbers";
        return result;
    }
    const double n = numbers[0];
    if (!Whole(n) || n < 1 || n > static_cast<double>(MaxNodes)) {
        result.problem = "the number of nodes N must be a whole number from 1 to " + std::to_string(MaxNodes);
        return result;
    }
    family.nodes = static_cast<std::int64_t>(n);
    auto fail = [&](const std::string& why) {
        result.problem = "impossible graph family " + std::string(text) + ": " + why;
        return result;
    };
    switch (family.kind) {
    case Family::Kind::ErdosRenyi:
    case Family::Kind::ConfigPoisson:
        family.a = numbers[1];
        if (family.a < 0 || family.a > n - 1)
            return fail("the mean degree Z must be from 0 to N - 1");
        break;
    case Family::Kind::Regular:
        family.a = numbers[1];
        if (!Whole(family.a) || family.a < 0 || family.a >= n)
            return fail("K must be a whole number below N");
        // Both odd is the only odd product (and the product itself can
        // overflow 64 bits).
        if (static_cast<std::int64_t>(family.a) % 2 != 0 && family.nodes % 2 != 0)
            return fail("N·K must be even for a regular graph");
        break;
    case Family::Kind::Ring:
    case Family::Kind::SmallWorld:
        family.a = numbers[1];
        if (!Whole(family.a) || family.a < 0 || 2 * family.a >= n)
            return fail("R must be a whole number with 2R below N");
        if (family.kind == Family::Kind::SmallWorld) {
            family.b = numbers[2];
            if (family.b < 0 || family.b > 1)
                return fail("P must be from 0 to 1");
        }
        break;
    case Family::Kind::Preferential:
        family.a = numbers[1];
        if (!Whole(family.a) || family.a < 1 || family.a >= n)
            return fail("M must be a whole number from 1 to N - 1");
        break;
    case Family::Kind::ConfigPowerLaw:
        family.gamma = numbers[1];
        family.b = numbers[2];
        family.c = numbers[3];
        if (family.gamma <= 0)
            return fail("GAMMA must be above 0");
        if (!Whole(family.b) || !Whole(family.c) || family.b < 1 || family.c < family.b || family.c >= n)
            return fail("KMIN and KMAX must be whole numbers with 1 <= KMIN <= KMAX < N");
        break;
    }
    result.family = family;
    return result;
}

namespace {

double MeanDegree(const Family& family)
{
    switch (family.kind) {
    case Family::Kind::Ring:
    case Family::Kind::SmallWorld:
    case Family::Kind::Preferential:
        return 2 * family.a;
    case Family::Kind::ConfigPowerLaw: {
        // Σ k·k^−γ / Σ k^−γ over KMIN … KMAX: term by term up to a million,
        // beyond that by the integral (the terms change slowly there).
        const double low = family.b, high = family.c, gamma = family.gamma;
        double weights = 0, degrees = 0;
        const double exact = std::min(high, low + 1e6);
        for (double k = low; k <= exact; ++k) {
            const double weight = std::pow(k, -gamma);
            weights += weight;
            degrees += k * weight;
        }
        if (high > exact) {
            const auto integral = [](double power, double a, double b) {
                return std::abs(power + 1) < 1e-12 ? std::log(b / a) : (std::pow(b, power + 1) - std::pow(a, power + 1)) / (power + 1);
            };
            weights += integral(-gamma, exact + 0.5, high + 0.5);
            degrees += integral(1 - gamma, exact + 0.5, high + 0.5);
        }
        return degrees / weights;
    }
    default:
        return family.a;
    }
}

}

std::uint64_t FamilyBytes(const Family& family)
{
    // In doubles throughout: a family's numbers can ask for more bytes than
    // 64 bits count, and the answer then saturates.
    const double n = static_cast<double>(family.nodes);
    const double ends = MeanDegree(family) * n;
    const double run = RunNodeBytes * n;
    switch (family.kind) {
    case Family::Kind::ErdosRenyi:
    case Family::Kind::Ring:
    case Family::Kind::SmallWorld: {
        // Made here: offsets and a cursor a node and an id an edge end while
        // the lists are filled; closing up lists that lost repeated ties
        // copies them once; then the graph and the run.
        double bytes = std::max(16 * n + 4 * ends, 8 * n + 4 * ends + run);
        if (family.kind == Family::Kind::SmallWorld && family.b > 0)
            bytes = std::max(bytes, 8 * n + 8 * ends);
        return SaturatingBytes(bytes);
    }
    case Family::Kind::Regular:
        return SaturatingBytes(RegularNodeBytes * n + RegularEndBytes * ends);
    case Family::Kind::Preferential:
        return SaturatingBytes(PreferentialNodeBytes * n + PreferentialEndBytes * ends);
    case Family::Kind::ConfigPoisson:
        return SaturatingBytes(ConfigNodeBytes * n + ConfigEndBytes * ends);
    case Family::Kind::ConfigPowerLaw:
        // And the cumulative weights the degrees are drawn through.
        return SaturatingBytes(ConfigNodeBytes * n + ConfigEndBytes * ends + 8 * (family.c - family.b + 1));
    }
    return UINT64_MAX;
}

std::uint64_t RunBytes(std::uint64_t nodes)
{
    // Entry and exit, the count still needed, state, count of active
    // neighbours, first step; an order for one-at-a-time runs.
    return SaturatingBytes(RunNodeBytes * static_cast<double>(nodes));
}

std::optional<std::uint64_t> AvailableMemory()
{
    std::optional<std::uint64_t> available;
    if (std::FILE* info = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kilobytes = 0;
        while (std::fgets(line, sizeof line, info))
            if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) {
                available = static_cast<std::uint64_t>(kilobytes) * 1024;
                break;
            }
        std::fclose(info);
    }
    if (!available) {
        const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        if (pages > 0 && size > 0)
            available = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
    }
    // Under an address-space limit what is left of it counts: the limit
    // less what the process maps already (its libraries among it).
    rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        std::uint64_t mapped = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            unsigned long long pages = 0;
            if (std::fscanf(statm, "%llu", &pages) == 1)
                mapped = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
            std::fclose(statm);
        }
        const auto cap = static_cast<std::uint64_t>(limit.rlim_cur);
        available = std::min<std::uint64_t>(available.value_or(UINT64_MAX), cap > mapped ? cap - mapped : 0);
    }
    return available;
}

void CheckMemory(std::uint64_t bytes, const std::string& what, const std::string& advice)
{
    const std::optional<std::uint64_t> available = AvailableMemory();
    if (available && bytes > *available)
        throw GraphMemoryError(what + " needs about " + std::to_string((bytes >> 20) + ((bytes & ((1 << 20) - 1)) != 0)) + " MB, more than the "
            + std::to_string(*available >> 20) + " MB available; " + advice);
}

Adjacency BuildFamily(const Family& family, std::uint64_t seed, const std::atomic<bool>* stop)
{
    const auto n = static_cast<std::uint32_t>(family.nodes);
    switch (family.kind) {
    case Family::Kind::ErdosRenyi:
        return BuildAdjacency(n, false, [&](const EdgeSink& edge) { ErdosRenyiEdges(n, family.a, seed, edge, StopCheck(stop)); });
    case Family::Kind::Ring:
        return BuildAdjacency(n, false, [&](const EdgeSink& edge) { RingEdges(n, static_cast<std::uint32_t>(family.a), 0, seed, edge, StopCheck(stop)); });
    case Family::Kind::SmallWorld:
        return BuildAdjacency(n, false, [&](const EdgeSink& edge) { RingEdges(n, static_cast<std::uint32_t>(family.a), family.b, seed, edge, StopCheck(stop)); });
    default:
        break;
    }
    const std::vector<igraph_integer_t> degrees = family.kind == Family::Kind::ConfigPoisson || family.kind == Family::Kind::ConfigPowerLaw
        ? DegreeSequence(family, seed, StopCheck(stop))
        : std::vector<igraph_integer_t> {};
    if (stop && *stop)
        throw GraphWorkStopped();
    std::lock_guard lock(IgraphLock());
    // Work stopped while it waited for igraph goes no further.
    if (stop && *stop)
        throw GraphWorkStopped();
    PrepareIgraph();
    Igraph().igraph_rng_seed(Igraph().igraph_rng_default(), static_cast<igraph_uint_t>(seed));
    // igraph itself is not interrupted: its regular-graph game frees what it
    // never made when it is (0.10), so a stop takes effect once it returns.
    IgraphGraph made;
    igraph_error_t status = IGRAPH_SUCCESS;
    const char* what = "";
    switch (family.kind) {
    case Family::Kind::Regular:
        status = Igraph().igraph_k_regular_game(&made.graph, n, static_cast<igraph_integer_t>(family.a), false, false);
        what = "cannot make the regular graph";
        break;
    case Family::Kind::Preferential:
        status = Igraph().igraph_barabasi_game(&made.graph, n, 1.0, static_cast<igraph_integer_t>(family.a), nullptr, false, 1.0, false, IGRAPH_BARABASI_PSUMTREE, nullptr);
        what = "cannot make the preferential attachment graph";
        break;
    default: {
        igraph_vector_int_t sequence;
        Igraph().igraph_vector_int_view(&sequence, degrees.data(), static_cast<igraph_integer_t>(degrees.size()));
        status = Igraph().igraph_degree_sequence_game(&made.graph, &sequence, nullptr, IGRAPH_DEGSEQ_CONFIGURATION);
        what = "cannot make the configuration-model graph";
        break;
    }
    }
    if (status == IGRAPH_ENOMEM)
        throw std::bad_alloc();
    Check(status, what);
    made.made = true;
    if (stop && *stop)
        throw GraphWorkStopped();
    return FromIgraph(made.graph, false);
}

std::vector<Point> CircleLayout(std::uint32_t nodes)
{
    std::vector<Point> points(nodes);
    for (std::uint32_t node = 0; node < nodes; ++node) {
        // From the top, clockwise, as a clock face is read.
        const double angle = 2 * 3.14159265358979323846 * node / std::max<std::uint32_t>(nodes, 1);
        points[node] = { std::sin(angle), -std::cos(angle) };
    }
    return points;
}

std::vector<Point> ForceLayout(const Adjacency& graph, std::uint64_t seed)
{
    const std::uint32_t nodes = graph.Nodes();
    std::vector<igraph_integer_t> ends;
    for (std::uint32_t node = 0; node < nodes; ++node)
        for (std::uint64_t i = graph.offsets[node]; i < graph.offsets[node + 1]; ++i)
            if (graph.directed || node < graph.seenBy[i]) {
                ends.push_back(node);
                ends.push_back(graph.seenBy[i]);
            }
    std::lock_guard lock(IgraphLock());
    PrepareIgraph();
    Igraph().igraph_rng_seed(Igraph().igraph_rng_default(), static_cast<igraph_uint_t>(seed));
    igraph_vector_int_t edges;
    Igraph().igraph_vector_int_view(&edges, ends.data(), static_cast<igraph_integer_t>(ends.size()));
    IgraphGraph made;
    Check(Igraph().igraph_create(&made.graph, &edges, nodes, false), "cannot lay out the graph");
    made.made = true;
    igraph_matrix_t positions;
    Check(Igraph().igraph_matrix_init(&positions, 0, 0), "cannot lay out the graph");
    const igraph_error_t status = Igraph().igraph_layout_fruchterman_reingold(&made.graph, &positions, false, 500, std::sqrt(static_cast<double>(nodes)),
        IGRAPH_LAYOUT_AUTOGRID, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<Point> points(nodes);
    if (status == IGRAPH_SUCCESS) {
        // Scaled into −1 … 1 both ways, the shape kept.
        double low = 0, high = 0;
        for (std::uint32_t node = 0; node < nodes; ++node)
            for (int axis = 0; axis < 2; ++axis) {
                const double value = MATRIX(positions, node, axis);
                low = node == 0 && axis == 0 ? value : std::min(low, value);
                high = node == 0 && axis == 0 ? value : std::max(high, value);
            }
        const double middle = (low + high) / 2, half = std::max((high - low) / 2, 1e-9);
        for (std::uint32_t node = 0; node < nodes; ++node)
            points[node] = { (MATRIX(positions, node, 0) - middle) / half, (MATRIX(positions, node, 1) - middle) / half };
    }
    Igraph().igraph_matrix_destroy(&positions);
    Check(status, "cannot lay out the graph");
    return points;
}

namespace {

[[noreturn]] void Refuse(const std::string& path, std::int64_t line, const std::string& why)
{
    throw GraphFileError(path + ": " + (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + why);
}

}

bool IsText(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\r')
                return false;
            ++i;
            continue;
        }
        const int length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size())
            return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// A graph file open for reading: only a regular file (opened without
// blocking, so a FIFO put in its place cannot hang the open), read in
// pieces that each look at the cancel flag and count towards progress.
class Source {
public:
    static constexpr std::size_t Piece = 1 << 18;

    Source(const std::string& path, const ReadControl& control) : m_path(path), m_control(control)
    {
        while ((m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) < 0 && errno == EINTR) { }
        if (m_fd < 0)
            Refuse(path, 0, "cannot read the file (" + std::string(std::strerror(errno)) + ")");
        struct stat info {};
        if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(m_fd);
            Refuse(path, 0, S_ISDIR(info.st_mode) ? "is a folder, not a graph file" : "is not a regular file (a pipe, device or socket); a graph is read from a file");
        }
        m_size = static_cast<std::uint64_t>(info.st_size);
    }
    ~Source() { ::close(m_fd); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    std::uint64_t Size() const { return m_size; }

    // Up to `capacity` bytes of the file's data (decompressed when the file
    // is compressed), 0 at the end; throws GraphWorkStopped when cancelled
    // and GraphFileError when the system fails or the compressed data is
    // damaged.
    std::size_t Read(char* buffer, std::size_t capacity)
    {
        if (Cancelled())
            throw GraphWorkStopped();
        Start();
        if (m_peekAt < m_peeked.size()) {
            const std::size_t count = std::min(capacity, m_peeked.size() - m_peekAt);
            std::memcpy(buffer, m_peeked.data() + m_peekAt, count);
            m_peekAt += count;
            return count;
        }
        return ReadText(buffer, capacity);
    }

    // The first `count` bytes of the data (fewer in a shorter file), which
    // Read then gives again from the start.
    std::string_view Peek(std::size_t count)
    {
        Start();
        while (m_peeked.size() < count) {
            const std::size_t had = m_peeked.size();
            m_peeked.resize(count);
            const std::size_t got = ReadText(m_peeked.data() + had, count - had);
            m_peeked.resize(had + got);
            if (got == 0)
                break;
        }
        return std::string_view(m_peeked).substr(0, count);
    }

    Compression Compressed()
    {
        Start();
        return m_compression;
    }
    bool Cancelled() const { return m_control.cancel && m_control.cancel->load(); }

    // A C stream over the same reads, for igraph's parsers: a cancel or a
    // failure ends the stream with an error (noted here) instead of
    // throwing through C code.
    std::FILE* Stream()
    {
        cookie_io_functions_t functions {};
        functions.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
            auto* source = static_cast<Source*>(cookie);
            try {
                return static_cast<ssize_t>(source->Read(buffer, size));
            } catch (...) {
                source->m_failure = std::current_exception();
                return -1;
            }
        };
        return ::fopencookie(this, "r", functions);
    }
    void RethrowFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    // The file's bytes as they are on the disk: the few the compression
    // was told by first, then the rest.
    std::size_t ReadRaw(char* buffer, std::size_t capacity)
    {
        if (Cancelled())
            throw GraphWorkStopped();
        if (m_headAt < m_head.size()) {
            const std::size_t count = std::min(capacity, m_head.size() - m_headAt);
            std::memcpy(buffer, m_head.data() + m_headAt, count);
            m_headAt += count;
            return count;
        }
        return ReadFile(buffer, capacity);
    }

    std::size_t ReadFile(char* buffer, std::size_t capacity)
    {
        for (;;) {
            const ssize_t count = ::read(m_fd, buffer, capacity);
            if (count >= 0) {
                m_rawBytes += static_cast<std::uint64_t>(count);
                if (m_control.bytes)
                    m_control.bytes->fetch_add(count);
                return static_cast<std::size_t>(count);
            }
            if (errno != EINTR)
                Refuse(m_path, 0, "cannot read the file (" + std::string(std::strerror(errno)) + ")");
        }
    }

    // The data with every line break a line feed: a carriage return alone
    // (as old Mac programs end lines) becomes one; one before a line feed
    // stays, and the readers take it for a blank.
    std::size_t ReadText(char* buffer, std::size_t capacity)
    {
        if (capacity == 0)
            return 0;
        std::size_t count = 0;
        if (m_carried) {
            buffer[count++] = *m_carried;
            m_carried.reset();
        }
        count += ReadData(buffer + count, capacity - count);
        Bounded(std::string_view(buffer, count));
        for (std::size_t i = 0; i + 1 < count; ++i)
            if (buffer[i] == '\r' && buffer[i + 1] != '\n')
                buffer[i] = '\n';
        if (count > 0 && buffer[count - 1] == '\r') {
            // What follows decides; it is given first next time.
            char next = 0;
            if (ReadData(&next, 1) == 1)
                m_carried = next;
            if (next != '\n')
                buffer[count - 1] = '\n';
        }
        return count;
    }

    // Compressed data that unpacks to nothing but blanks and line breaks
    // for more than a thousand times its size (313 KB of zstd held 10 GB of
    // line breaks, 58 s to say "no edges") is refused as it comes: a graph
    // file's data begins well before that.
    void Bounded(std::string_view data)
    {
        if (m_compression == Compression::None || m_seenData)
            return;
        m_seenData = data.find_first_not_of(" \t\r\n") != std::string_view::npos;
        m_blankBytes += data.size();
        if (!m_seenData && m_blankBytes > std::max<std::uint64_t>(64 << 20, 1000 * m_rawBytes))
            Refuse(m_path, 0, "the compressed data unpacks to over a thousand times its size of blank lines before any data: refused as no graph file");
    }

    std::size_t ReadData(char* buffer, std::size_t capacity)
    {
        if (!m_decompressor)
            return ReadRaw(buffer, capacity);
        try {
            return m_decompressor->Read(buffer, capacity);
        } catch (const DecompressError& error) {
            Refuse(m_path, 0, error.what());
        }
    }

    // The first bytes tell whether the file is compressed, and how.
    void Start()
    {
        if (m_started)
            return;
        m_started = true;
        m_head.resize(6);
        std::size_t have = 0;
        while (have < m_head.size()) {
            const std::size_t got = ReadFile(m_head.data() + have, m_head.size() - have);
            if (got == 0)
                break;
            have += got;
        }
        m_head.resize(have);
        m_compression = CompressionOf(m_head);
        if (m_compression != Compression::None)
            m_decompressor = Decompressor::Make(m_compression, [this](char* buffer, std::size_t capacity) { return ReadRaw(buffer, capacity); });
    }

    std::string m_path;
    ReadControl m_control;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::exception_ptr m_failure;
    bool m_started = false;
    std::string m_head;
    std::size_t m_headAt = 0;
    Compression m_compression = Compression::None;
    std::unique_ptr<Decompressor> m_decompressor;
    std::string m_peeked;
    std::size_t m_peekAt = 0;
    std::optional<char> m_carried;
    std::uint64_t m_rawBytes = 0, m_blankBytes = 0;
    bool m_seenData = false;
};

// Calls `line(text, number)` for every line of the source (without its
// line break), a piece at a time: memory holds one piece and one line.
template <typename LineFunction>
void ForEachLine(Source& source, const std::string& path, LineFunction&& line)
{
    std::vector<char> piece(Source::Piece);
    std::string pending;
    std::int64_t number = 1;
    bool first = true;
    for (;;) {
        const std::size_t count = source.Read(piece.data(), piece.size());
        if (count == 0)
            break;
        std::string_view rest(piece.data(), count);
        if (first) {
            // The mark some editors put first is no part of the data; a
            // file too short to hold it whole is checked as it is.
            first = false;
            if (rest.substr(0, ByteOrderMark.size()) == ByteOrderMark)
                rest.remove_prefix(ByteOrderMark.size());
        }
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view part = rest.substr(0, end);
            // A NUL or a control byte is found in the piece it arrives in,
            // not after a line of gigabytes has been gathered.
            for (const char c : part)
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r')
                    Refuse(path, number, "bytes that are no text (is this a graph file?)");
            if (pending.size() + part.size() > MaxGraphLine)
                Refuse(path, number, "a line longer than " + std::to_string(MaxGraphLine >> 20) + " MB (is this a graph file?)");
            if (end == std::string_view::npos) {
                pending.append(part);
                break;
            }
            if (pending.empty()) {
                line(part, number);
            } else {
                pending.append(part);
                line(std::string_view(pending), number);
                pending.clear();
            }
            ++number;
            rest.remove_prefix(end + 1);
        }
    }
    if (!pending.empty())
        line(std::string_view(pending), number);
}

// Bytes that building the adjacency of `nodes` and `edges` and a run on it
// take beside what the reading holds.
double BuildBytes(double nodes, double edges, bool directed)
{
    const double ends = directed ? edges : 2 * edges;
    return 16 * nodes + 4 * ends + RunNodeBytes * nodes;
}

// The fields of an edge list's line: separated by blanks, or by commas
// (blanks around them dropped) in a comma-separated file; a field in double
// quotes may hold separators ("" for a quote). Returns false for a quote
// left open.
bool SplitFields(std::string_view line, bool commas, std::vector<std::string_view>& fields, std::string& unquoted)
{
    fields.clear();
    unquoted.clear();
    // Quoted fields are copied into `unquoted`, which must not move while
    // `fields` points into it.
    unquoted.reserve(line.size());
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && blank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        if (commas && line[i] == ',') {
            // An empty field between two commas.
            fields.emplace_back();
            ++i;
            continue;
        }
        if (line[i] == '"') {
            const std::size_t begin = unquoted.size();
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        unquoted.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                unquoted.push_back(line[i++]);
            }
            if (!closed)
                return false;
            fields.emplace_back(std::string_view(unquoted).substr(begin));
        } else if (commas) {
            // Up to the next comma, blanks inside kept, at its end dropped.
            const std::size_t begin = i;
            while (i < line.size() && line[i] != ',')
                ++i;
            std::size_t end = i;
            while (end > begin && blank(line[end - 1]))
                --end;
            fields.push_back(line.substr(begin, end - begin));
        } else {
            const std::size_t begin = i;
            while (i < line.size() && !blank(line[i]))
                ++i;
            fields.push_back(line.substr(begin, i - begin));
        }
        while (i < line.size() && blank(line[i]))
            ++i;
        if (commas && i < line.size() && line[i] == ',') {
            ++i;
            // A comma at the end leaves an empty last field.
            std::size_t k = i;
            while (k < line.size() && blank(line[k]))
                ++k;
            if (k >= line.size())
                fields.emplace_back();
        }
    }
    return true;
}

// A line's data: without a comment ("#" anywhere, "%" first on the line)
// and the blanks around it.
std::string_view DataOf(std::string_view text)
{
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos)
        text = text.substr(0, hash);
    std::size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t' || text[first] == '\r'))
        ++first;
    text.remove_prefix(first);
    if (!text.empty() && text.front() == '%')
        return {};
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool EqualsWord(std::string_view text, std::string_view word)
{
    return text.size() == word.size()
        && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The two columns a CSV header names as a tie's ends: source and target
// (as network tools name them), from and to, or the first two.
std::pair<std::size_t, std::size_t> HeaderColumns(const std::vector<std::string_view>& header)
{
    static constexpr std::pair<std::string_view, std::string_view> Pairs[] = {
        { "source", "target" }, { "from", "to" }, { "src", "dst" }, { "node1", "node2" }, { "u", "v" }, { "head", "tail" },
    };
    for (const auto& [first, second] : Pairs) {
        std::size_t a = header.size(), b = header.size();
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (a == header.size() && EqualsWord(header[i], first))
                a = i;
            else if (b == header.size() && EqualsWord(header[i], second))
                b = i;
        }
        if (a < header.size() && b < header.size())
            return { a, b };
    }
    return { 0, 1 };
}

// Whether a first line reads as a CSV header naming a tie's ends.
bool LooksLikeHeader(const std::vector<std::string_view>& fields)
{
    if (fields.size() < 2)
        return false;
    const auto [a, b] = HeaderColumns(fields);
    if (a != 0 || b != 1)
        return true;
    return (EqualsWord(fields[0], "source") && EqualsWord(fields[1], "target")) || (EqualsWord(fields[0], "from") && EqualsWord(fields[1], "to"));
}

// A node's name as a line gives it: a whole number written as such (no
// sign, no leading zero) is kept as its value, which is looked up far
// faster than text; anything else as its text.
struct NameToken {
    std::uint64_t number = 0;  // the number, or for a word the hash of its text
    const char* data = nullptr;
    std::uint32_t size = 0;  // a line is at most MaxGraphLine long
    bool numeric = false;
    std::string_view Text() const { return { data, size }; }
};

std::uint64_t HashOf(std::string_view text)
{
    return std::hash<std::string_view>()(text);
}

// Made where the lines are parsed, on every core: the number read, or the
// word's hash computed, before the names are numbered on one.
NameToken Token(std::string_view text)
{
    NameToken token { 0, text.data(), static_cast<std::uint32_t>(text.size()), false };
    if (!text.empty() && text.size() <= 19 && (text.size() == 1 || text[0] != '0')) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), token.number);
        token.numeric = error == std::errc() && end == text.data() + text.size();
    }
    if (!token.numeric)
        token.number = HashOf(text);
    return token;
}

// The node ids of names, in the order they first appear. Whole numbers up
// to a bound proportional to the nodes seen are found in a table indexed
// by the number; other names in an open-addressing table over the names'
// text, which is kept in blocks that never move.
class NameIds {
public:
    NameIds(const std::string& path, std::vector<std::string>& names) : m_path(path), m_names(names) { }

    std::uint32_t Id(const NameToken& token, std::int64_t line)
    {
        if (token.numeric && token.number < std::max<std::uint64_t>(1 << 16, 4 * (m_names.size() + 1))) {
            const auto index = static_cast<std::size_t>(token.number);
            if (index >= m_byNumber.size())
                m_byNumber.resize(std::max(index + 1, m_byNumber.size() * 2), Unseen);
            std::uint32_t& id = m_byNumber[index];
            if (id == Unseen) {
                // A number first seen beyond the table's bound (which grows
                // with the nodes) was numbered by its text.
                const std::optional<std::uint32_t> known = m_numbersByText > 0 ? Find(token.Text(), HashOf(token.Text())) : std::nullopt;
                id = known ? *known : Add(token.Text(), line);
            }
            return id;
        }
        if (token.numeric) {
            ++m_numbersByText;
            return ByText(token.Text(), HashOf(token.Text()), line);
        }
        return ByText(token.Text(), token.number, line);
    }

    // Asks the memory for where the token will be looked up, ahead of the
    // lookup: the tables are larger than the caches, and the lookups random.
    void Prefetch(const NameToken& token) const
    {
        if (token.numeric) {
            if (token.number < m_byNumber.size())
                __builtin_prefetch(m_byNumber.data() + token.number);
        } else if (!m_slots.empty()) {
            __builtin_prefetch(m_slots.data() + (token.number & (m_slots.size() - 1)));
        }
    }

    // The second step ahead: the name a word's first slot points to, which
    // the lookup compares (its slot asked for by Prefetch a little before).
    void PrefetchName(const NameToken& token) const
    {
        if (token.numeric || m_slots.empty())
            return;
        const Slot& at = m_slots[token.number & (m_slots.size() - 1)];
        if (at.id != Unseen && at.hash == token.number)
            __builtin_prefetch(m_names.data() + at.id);
    }

    // What the lookup holds beside the names.
    double Bytes() const
    {
        return 4.0 * static_cast<double>(m_byNumber.size()) + static_cast<double>(sizeof(Slot)) * static_cast<double>(m_slots.size())
            + static_cast<double>(m_textBytes);
    }

private:
    static constexpr std::uint32_t Unseen = std::numeric_limits<std::uint32_t>::max();
    // A word's slot keeps its hash: a slot of another word is passed over
    // without reading that word.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t id = Unseen;
    };

    std::optional<std::uint32_t> Find(std::string_view text, std::uint64_t hash) const
    {
        if (m_slots.empty())
            return std::nullopt;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot& at = m_slots[slot];
            if (at.id == Unseen)
                return std::nullopt;
            if (at.hash == hash && m_names[at.id] == text)
                return at.id;
        }
    }

    std::uint32_t ByText(std::string_view text, std::uint64_t hash, std::int64_t line)
    {
        if (2 * (m_textCount + 1) > m_slots.size())
            Grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            Slot& at = m_slots[slot];
            if (at.id == Unseen) {
                at.id = Add(text, line);
                at.hash = hash;
                ++m_textCount;
                m_textBytes += text.size();
                return at.id;
            }
            if (at.hash == hash && m_names[at.id] == text)
                return at.id;
        }
    }

    void Grow()
    {
        std::vector<Slot> slots(std::max<std::size_t>(1024, m_slots.size() * 2));
        const std::size_t mask = slots.size() - 1;
        for (const Slot& old : m_slots) {
            if (old.id == Unseen)
                continue;
            std::size_t slot = old.hash & mask;
            while (slots[slot].id != Unseen)
                slot = (slot + 1) & mask;
            slots[slot] = old;
        }
        m_slots.swap(slots);
    }

    std::uint32_t Add(std::string_view text, std::int64_t line)
    {
        if (m_names.size() >= static_cast<std::size_t>(MaxNodes))
            Refuse(m_path, line, "more nodes than 32-bit ids hold");
        m_names.emplace_back(text);
        return static_cast<std::uint32_t>(m_names.size() - 1);
    }

    const std::string& m_path;
    std::vector<std::string>& m_names;
    std::vector<std::uint32_t> m_byNumber;
    std::vector<Slot> m_slots;
    std::size_t m_textCount = 0;
    std::size_t m_textBytes = 0;
    std::size_t m_numbersByText = 0;
};

// What one thread makes of its share of a block of lines: the two ends of
// each tie, lines with more columns, and the first mistake with its line
// (counted within the share).
struct ParsedLines {
    std::vector<std::pair<NameToken, NameToken>> ties;
    std::vector<std::uint32_t> tieLines;  // each tie's line, counted within the share
    std::deque<std::string> unquoted;   // names that were in quotes, copied out
    std::int64_t lines = 0;
    std::int64_t extraLines = 0, firstExtra = 0;
    std::int64_t errorLine = 0;
    std::string error;
};

// The layout the first line with data decided.
struct EdgeLayout {
    bool commas = false;
    std::size_t from = 0, to = 1, columns = 2;
    bool header = false;
};

// Reads the lines of `text` (whole lines) as ties.
void ParseLines(std::string_view text, const EdgeLayout& layout, ParsedLines& out)
{
    std::vector<std::string_view> fields;
    std::string unquoted;
    const std::size_t needed = std::max(layout.from, layout.to) + 1;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++out.lines;
        const auto fail = [&](std::string why) {
            out.errorLine = out.lines;
            out.error = std::move(why);
        };
        if (line.size() > MaxGraphLine) {
            fail("a line longer than " + std::to_string(MaxGraphLine >> 20) + " MB (is this a graph file?)");
            return;
        }
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') {
                fail("bytes that are no text (is this a graph file?)");
                return;
            }
        if (!IsText(line)) {
            fail("bytes that are no UTF-8 text (is this an edge list?)");
            return;
        }
        const std::string_view data = DataOf(line);
        if (data.empty())
            continue;
        std::string_view ends[2];
        std::size_t count = 0;
        if (!layout.commas && data.find('"') == std::string_view::npos) {
            // The common case: names apart by blanks, taken in place.
            for (std::size_t i = 0; i < data.size();) {
                while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r'))
                    ++i;
                if (i >= data.size())
                    break;
                const std::size_t begin = i;
                while (i < data.size() && data[i] != ' ' && data[i] != '\t' && data[i] != '\r')
                    ++i;
                if (count < 2)
                    ends[count] = data.substr(begin, i - begin);
                ++count;
            }
        } else {
            if (!SplitFields(data, layout.commas, fields, unquoted)) {
                fail("a quoted name without its closing quote on its line (a name holds no line break)");
                return;
            }
            count = fields.size();
            if (count >= needed) {
                for (int side = 0; side < 2; ++side) {
                    const std::string_view field = fields[side == 0 ? layout.from : layout.to];
                    // A name from quotes lives in `unquoted`, which the next
                    // line reuses: copied out.
                    const bool inPlace = field.empty() || (field.data() >= data.data() && field.data() < data.data() + data.size());
                    ends[side] = inPlace ? field : std::string_view(out.unquoted.emplace_back(field));
                }
            }
        }
        if (count < needed) {
            if (count == 1 && !layout.header)
                fail("one name; an edge is two node names");
            else
                fail(std::to_string(count) + (count == 1 ? " column" : " columns") + "; the ties' ends are in columns " + std::to_string(layout.from + 1)
                    + " and " + std::to_string(layout.to + 1));
            return;
        }
        if (ends[0].empty() || ends[1].empty()) {
            fail("an empty name; an edge is two node names");
            return;
        }
        if (count > layout.columns && out.extraLines++ == 0)
            out.firstExtra = out.lines;
        out.ties.emplace_back(Token(ends[0]), Token(ends[1]));
        out.tieLines.push_back(static_cast<std::uint32_t>(out.lines));
    }
}

GraphFile ReadEdgeList(Source& source, const std::string& path, bool directed, bool csv, std::uint64_t* peak)
{
    GraphFile file;
    std::optional<NameIds> ids(std::in_place, path, file.names);
    // The ties in chunks of a million: no list doubles, so none is held
    // twice while it grows.
    constexpr std::size_t Chunk = std::size_t(1) << 20;
    EdgeChunks edges;
    std::uint64_t edgeCount = 0;
    const std::string what = "reading the graph file " + path;
    const std::string advice = "use a smaller graph or a machine with more memory";
    const auto nameBytes = [&] {
        double bytes = ids ? ids->Bytes() : 0;
        bytes += static_cast<double>(file.names.capacity()) * static_cast<double>(sizeof(std::string));
        return bytes;
    };
    EdgeLayout layout;
    layout.commas = csv;
    layout.header = csv;
    bool decided = false;
    std::int64_t extraLines = 0, firstExtra = 0;
    std::int64_t linesBefore = 0;  // lines in the blocks already read
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);

    // The first line with data tells the layout; read on its own.
    const auto decide = [&](std::string_view data, std::int64_t line) {
        std::vector<std::string_view> fields;
        std::string unquoted;
        if (!layout.commas && data.find(',') != std::string_view::npos) {
            // Commas separate the fields when, split by them, the line has
            // two fields or more and none holds a blank.
            SplitFields(data, true, fields, unquoted);
            layout.commas = fields.size() >= 2
                && std::none_of(fields.begin(), fields.end(), [](std::string_view f) { return f.find_first_of(" \t") != std::string_view::npos; });
        }
        if (!SplitFields(data, layout.commas, fields, unquoted))
            Refuse(path, line, "a quoted name without its closing quote on its line (a name holds no line break)");
        if (!layout.header)
            layout.header = layout.commas && LooksLikeHeader(fields);
        decided = true;
        if (!layout.header)
            return false;
        if (fields.size() < 2)
            Refuse(path, line, "a header of one column; a tie is two nodes");
        std::tie(layout.from, layout.to) = HeaderColumns(fields);
        layout.columns = fields.size();
        if (layout.columns > 2) {
            std::string others;
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (i != layout.from && i != layout.to)
                    others.append(others.empty() ? "" : ", ").append(fields[i].empty() ? std::string_view("(unnamed)") : fields[i]);
            std::string note = "the ties' ends are the columns ";
            note.append(fields[layout.from]).append(" and ").append(fields[layout.to]).append("; the others (").append(others).append(") are ignored");
            file.notes.push_back(std::move(note));
        }
        return true;
    };

    // A pipeline of two stages. Here: blocks of whole lines read, each split
    // among the parsing threads at line breaks. Beside it: the names of each
    // block numbered in the file's order and its ties kept. A mistake goes
    // with its block, so the first in the file is the one told; a few
    // blocks wait between the stages at most.
    struct ParsedBlock {
        std::string bytes;
        std::vector<ParsedLines> shares;
        std::int64_t firstLine = 0;  // lines before the block
        std::optional<std::pair<std::int64_t, std::string>> refusal;
    };
    constexpr std::size_t Block = std::size_t(1) << 19;
    constexpr std::size_t InFlight = 2;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::unique_ptr<ParsedBlock>> queue;
    bool produced = false;  // no more blocks
    std::atomic<bool> failed { false };
    std::exception_ptr numberingFailure;
    const auto numberBlock = [&](ParsedBlock& block) {
        for (ParsedLines& share : block.shares) {
            if (!share.error.empty())
                Refuse(path, block.firstLine + share.errorLine, share.error);
            if (share.extraLines > 0 && extraLines == 0)
                firstExtra = block.firstLine + share.firstExtra;
            extraLines += share.extraLines;
            constexpr std::size_t Ahead = 16;
            for (std::size_t i = 0; i < share.ties.size(); ++i) {
                if (i + Ahead < share.ties.size()) {
                    ids->Prefetch(share.ties[i + Ahead].first);
                    ids->Prefetch(share.ties[i + Ahead].second);
                }
                if (i + Ahead / 2 < share.ties.size()) {
                    ids->PrefetchName(share.ties[i + Ahead / 2].first);
                    ids->PrefetchName(share.ties[i + Ahead / 2].second);
                }
                const std::int64_t line = block.firstLine + share.tieLines[i];
                const std::uint32_t from = ids->Id(share.ties[i].first, line);
                const std::uint32_t to = ids->Id(share.ties[i].second, line);
                // Before a chunk more is taken, it must fit beside the
                // names and the chunks taken.
                if (edges.empty() || edges.back().size() == Chunk) {
                    CheckMemory(SaturatingBytes(nameBytes() + EdgeBytes * static_cast<double>(edgeCount + Chunk)), what, advice);
                    edges.emplace_back().reserve(Chunk);
                }
                edges.back().emplace_back(from, to);
                ++edgeCount;
            }
            block.firstLine += share.lines;
        }
        if (block.refusal)
            Refuse(path, block.refusal->first, block.refusal->second);
    };
    const auto numbering = [&] {
        try {
            for (;;) {
                std::unique_ptr<ParsedBlock> block;
                {
                    std::unique_lock guard(lock);
                    changed.wait(guard, [&] { return !queue.empty() || produced; });
                    if (queue.empty())
                        return;
                    block = std::move(queue.front());
                    queue.pop_front();
                }
                changed.notify_all();
                numberBlock(*block);
            }
        } catch (...) {
            numberingFailure = std::current_exception();
            failed = true;
            changed.notify_all();
        }
    };
    std::thread numberer;
    try {
        numberer = std::thread(numbering);
    } catch (const std::system_error&) {
        // No thread to be had: each block is numbered as soon as it is read.
    }
    const auto hand = [&](std::unique_ptr<ParsedBlock> block) {
        if (!numberer.joinable()) {
            numberBlock(*block);
            return;
        }
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return queue.size() < InFlight || failed; });
        if (failed)
            return;
        queue.push_back(std::move(block));
        changed.notify_all();
    };
    const auto finish = [&] {
        {
            const std::lock_guard guard(lock);
            produced = true;
        }
        changed.notify_all();
        if (numberer.joinable())
            numberer.join();
    };
    const unsigned parsers = numberer.joinable() ? std::max(1u, threads - 1) : threads;
    try {
        bool first = true, ended = false;
        std::string carry;
        while (!ended && !failed) {
            auto block = std::make_unique<ParsedBlock>();
            std::string& bytes = block->bytes;
            // Always a block more than the line carried over: a long line
            // grows until it ends or is refused.
            bytes.reserve(carry.size() + Block);
            bytes.assign(carry);
            const std::size_t target = carry.size() + Block;
            carry.clear();
            while (bytes.size() < target) {
                const std::size_t had = bytes.size();
                bytes.resize(target);
                const std::size_t got = source.Read(bytes.data() + had, target - had);
                bytes.resize(had + got);
                if (got == 0) {
                    ended = true;
                    break;
                }
            }
            std::string_view text(bytes);
            if (first) {
                first = false;
                if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
                    text.remove_prefix(ByteOrderMark.size());
            }
            // The last, partial line goes on to the next block; one that
            // grows past the longest line, or holds bytes that are no text,
            // is refused once the whole lines before it have been read
            // (their mistakes come first).
            {
                const std::size_t last = text.rfind('\n');
                const std::string_view partial = last == std::string_view::npos ? text : text.substr(last + 1);
                const std::int64_t partialLine
                    = linesBefore + (last == std::string_view::npos ? 0 : std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(last + 1), '\n')) + 1;
                const auto control = std::find_if(partial.begin(), partial.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r'; });
                if (control != partial.end())
                    block->refusal.emplace(partialLine, "bytes that are no text (is this a graph file?)");
                else if (partial.size() > MaxGraphLine)
                    block->refusal.emplace(partialLine, "a line longer than " + std::to_string(MaxGraphLine >> 20) + " MB (is this a graph file?)");
                if (!ended) {
                    carry.assign(partial);
                    text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
                }
            }
            // Lines before the first with data, and that line, on their
            // own: it tells the layout, and a header is no tie.
            while (!decided && !text.empty()) {
                const std::size_t end = text.find('\n');
                const std::string_view line = text.substr(0, end);
                const std::string_view rest = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
                const std::int64_t number = linesBefore + 1;
                if (line.size() > MaxGraphLine)
                    Refuse(path, number, "a line longer than " + std::to_string(MaxGraphLine >> 20) + " MB (is this a graph file?)");
                for (const char c : line)
                    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r')
                        Refuse(path, number, "bytes that are no text (is this a graph file?)");
                if (!IsText(line))
                    Refuse(path, number, "bytes that are no UTF-8 text (is this an edge list?)");
                const std::string_view data = DataOf(line);
                if (data.empty()) {
                    linesBefore = number;
                    text = rest;
                    continue;
                }
                if (decide(data, number)) {
                    linesBefore = number;
                    text = rest;
                }
                break;  // a tie: parsed with the rest
            }
            block->firstLine = linesBefore;
            if (decided && !text.empty()) {
                // Shares of the block, each ending at a line break.
                std::vector<std::string_view> shares;
                for (unsigned t = 0; t < parsers && !text.empty(); ++t) {
                    std::size_t cut = t + 1 == parsers ? text.size() : std::min(text.size(), text.size() / (parsers - t));
                    if (cut < text.size()) {
                        const std::size_t lineEnd = text.find('\n', cut == 0 ? 0 : cut - 1);
                        cut = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
                    }
                    shares.push_back(text.substr(0, cut));
                    text.remove_prefix(cut);
                }
                block->shares.resize(shares.size());
                std::vector<std::thread> workers;
                std::exception_ptr failure;
                std::mutex failureLock;
                for (std::size_t t = 1; t < shares.size(); ++t) {
                    try {
                        workers.emplace_back([&, t] {
                            try {
                                ParseLines(shares[t], layout, block->shares[t]);
                            } catch (...) {
                                const std::lock_guard guard(failureLock);
                                failure = std::current_exception();
                            }
                        });
                    } catch (const std::system_error&) {
                        ParseLines(shares[t], layout, block->shares[t]);  // no thread to be had: here
                    }
                }
                ParseLines(shares[0], layout, block->shares[0]);
                for (auto& worker : workers)
                    worker.join();
                if (failure)
                    std::rethrow_exception(failure);
                for (const ParsedLines& share : block->shares)
                    linesBefore += share.lines;
            }
            hand(std::move(block));
        }
    } catch (...) {
        // Reading failed or was cancelled: the numbering stops, then this.
        failed = true;
        finish();
        throw;
    }
    finish();
    if (numberingFailure)
        std::rethrow_exception(numberingFailure);
    if (edgeCount == 0)
        Refuse(path, 0, "no edges (an edge list holds two node names a line)");
    if (extraLines > 0)
        file.notes.push_back(std::to_string(extraLines) + (extraLines == 1 ? " line has" : " lines have") + " more columns than a tie's two ends (the first at line "
            + std::to_string(firstExtra) + "); the others, such as weights or times, are ignored");
    ids.reset();  // its tables are no more needed
    const double nodes = static_cast<double>(file.names.size()), count = static_cast<double>(edgeCount);
    const std::uint64_t bytes = SaturatingBytes(ReaderWorkBytes + nameBytes() + EdgeBytes * count + BuildBytes(nodes, count, directed));
    if (peak)
        *peak = bytes;
    CheckMemory(bytes, what, advice);
    file.graph = BuildAdjacency(static_cast<std::uint32_t>(file.names.size()), directed, std::move(edges), &file.dropped, threads);
    return file;
}

// A whole number 1 … high in decimal digits, as Matrix Market writes its
// indices and sizes.
std::optional<std::uint64_t> Index(std::string_view text, std::uint64_t high)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > high)
        return std::nullopt;
    return value;
}

// A Matrix Market coordinate file: "%%MatrixMarket matrix coordinate
// FIELD SYMMETRY", comments, "ROWS COLUMNS ENTRIES", then an entry "I J
// [VALUE …]" a line. Nodes 1 … max(ROWS, COLUMNS), named by their number;
// an entry is a tie from I to J, directed in a general matrix, both ways
// in a symmetric one.
GraphFile ReadMatrixMarket(Source& source, const std::string& path, bool directed, std::uint64_t* peak)
{
    GraphFile file;
    bool banner = false, sized = false, symmetric = false, valued = false;
    std::uint64_t rows = 0, columnCount = 0, declared = 0, nodes = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    std::vector<std::string_view> fields;
    std::string unquoted;
    ForEachLine(source, path, [&](std::string_view text, std::int64_t line) {
        if (!banner) {
            banner = true;
            SplitFields(text, false, fields, unquoted);
            if (fields.size() < 5 || !EqualsWord(fields[0], "%%matrixmarket") || !EqualsWord(fields[1], "matrix"))
                Refuse(path, line, "not a Matrix Market banner (%%MatrixMarket matrix coordinate pattern general …)");
            if (!EqualsWord(fields[2], "coordinate"))
                Refuse(path, line, "a dense (array) matrix; a graph is read from a coordinate matrix");
            if (EqualsWord(fields[4], "general"))
                symmetric = false;
            else if (EqualsWord(fields[4], "symmetric") || EqualsWord(fields[4], "skew-symmetric") || EqualsWord(fields[4], "hermitian"))
                symmetric = true;
            else
                Refuse(path, line, "an unknown symmetry '" + std::string(fields[4]) + "' (general, symmetric, skew-symmetric or hermitian)");
            if (!EqualsWord(fields[3], "pattern") && !EqualsWord(fields[3], "real") && !EqualsWord(fields[3], "integer") && !EqualsWord(fields[3], "complex"))
                Refuse(path, line, "an unknown field '" + std::string(fields[3]) + "' (pattern, real, integer or complex)");
            valued = !EqualsWord(fields[3], "pattern");
            return;
        }
        if (!IsText(text))
            Refuse(path, line, "bytes that are no UTF-8 text (is this a Matrix Market file?)");
        std::string_view data = text;
        while (!data.empty() && (data.front() == ' ' || data.front() == '\t'))
            data.remove_prefix(1);
        if (data.empty() || data.front() == '%' || data.front() == '\r')
            return;
        SplitFields(data, false, fields, unquoted);
        if (!sized) {
            sized = true;
            const auto r = fields.size() == 3 ? Index(fields[0], MaxNodes) : std::nullopt;
            const auto c = fields.size() == 3 ? Index(fields[1], MaxNodes) : std::nullopt;
            std::uint64_t entries = 0;
            const auto [end, error] = fields.size() == 3 ? std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), entries)
                                                         : std::from_chars_result { nullptr, std::errc::invalid_argument };
            if (!r || !c || error != std::errc() || end != fields[2].data() + fields[2].size())
                Refuse(path, line, "the size line must be ROWS COLUMNS ENTRIES, whole numbers (rows and columns 1 … 4294967294)");
            rows = *r;
            columnCount = *c;
            declared = entries;
            nodes = std::max(rows, columnCount);
            // The declared size bounds the reading: names, the entries and
            // the adjacency, checked before any of it is taken.
            const double ends = static_cast<double>(declared);
            const std::uint64_t bytes = SaturatingBytes(static_cast<double>(nodes) * 48 + EdgeBytes * ends
                + BuildBytes(static_cast<double>(nodes), ends, directed || !symmetric));
            if (peak)
                *peak = bytes;
            CheckMemory(bytes, "reading the graph file " + path, "use a smaller graph or a machine with more memory");
            edges.reserve(static_cast<std::size_t>(declared));
            return;
        }
        if (fields.size() < 2)
            Refuse(path, line, "an entry must be ROW COLUMN [VALUE]");
        const auto i = Index(fields[0], rows);
        const auto j = Index(fields[1], columnCount);
        if (!i || !j)
        {
            std::string why = "'";
            why.append(fields[0]).append(" ").append(fields[1]).append("' is outside the ").append(std::to_string(rows)).append(" × ");
            why.append(std::to_string(columnCount)).append(" matrix");
            Refuse(path, line, why);
        }
        if (edges.size() >= declared)
            Refuse(path, line, "more entries than the " + std::to_string(declared) + " the size line declares");
        edges.emplace_back(static_cast<std::uint32_t>(*i - 1), static_cast<std::uint32_t>(*j - 1));
    });
    if (!banner)
        Refuse(path, 0, "no edges (the file is empty)");
    if (!sized)
        Refuse(path, 0, "no size line (ROWS COLUMNS ENTRIES) after the banner");
    if (edges.size() < declared)
        Refuse(path, 0, "the size line declares " + std::to_string(declared) + " entries; the file holds " + std::to_string(edges.size()));
    if (edges.empty())
        Refuse(path, 0, "no edges (the matrix has no entries)");
    const bool isDirected = !symmetric;
    if (symmetric && directed)
        file.notes.push_back("the matrix is symmetric: its ties go both ways, --directed or not");
    if (valued)
        file.notes.push_back("the entries' values are ignored: a tie stands wherever an entry is written");
    if (rows != columnCount)
        file.notes.push_back("a " + std::to_string(rows) + " × " + std::to_string(columnCount) + " matrix, not square: read as a graph of " + std::to_string(nodes)
            + " nodes, row i and column i the same node i (a bipartite graph's two kinds of nodes would need their own numbers)");
    file.names.reserve(static_cast<std::size_t>(nodes));
    for (std::uint64_t node = 1; node <= nodes; ++node)
        file.names.push_back(std::to_string(node));
    file.graph = BuildAdjacency(static_cast<std::uint32_t>(nodes), isDirected, [&](const EdgeSink& edge) {
        for (const auto& [from, to] : edges)
            edge(from, to);
    }, &file.dropped);
    return file;
}

// The format the content shows: Matrix Market by its banner, GraphML by
// XML, Pajek by a star line first, GML by "graph [" ; nothing for an
// edge list or CSV, which the name or the first line tells.
std::optional<GraphFormat> FormatByContent(std::string_view head)
{
    if (head.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        head.remove_prefix(ByteOrderMark.size());
    std::size_t at = 0;
    while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at])))
        ++at;
    head.remove_prefix(at);
    const auto startsWith = [&](std::string_view word) {
        return head.size() >= word.size() && EqualsWord(head.substr(0, word.size()), word);
    };
    if (startsWith("%%matrixmarket"))
        return GraphFormat::MatrixMarket;
    if (startsWith("<?xml") || startsWith("<graphml"))
        return GraphFormat::GraphML;
    // The first line that is no "%" comment.
    for (std::string_view rest = head; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '%' || line.front() == '\r')
            continue;
        if (line.front() == '*') {
            for (std::string_view word : { "*vertices", "*network", "*arcs", "*edges" })
                if (line.size() >= word.size() && EqualsWord(line.substr(0, word.size()), word))
                    return GraphFormat::Pajek;
        }
        break;
    }
    // GML: a key "graph" followed by an opening bracket, within the head.
    for (std::size_t found = head.find("graph"); found != std::string_view::npos; found = head.find("graph", found + 1)) {
        if (found > 0 && !std::isspace(static_cast<unsigned char>(head[found - 1])))
            continue;
        std::size_t k = found + 5;
        while (k < head.size() && std::isspace(static_cast<unsigned char>(head[k])))
            ++k;
        if (k < head.size() && head[k] == '[')
            return GraphFormat::GML;
    }
    return std::nullopt;
}

// A Pajek file as the programs that write it write it: "*Vertices N", then
// vertex lines "ID LABEL …" (the label quoted or bare, coordinates, shapes
// and attributes after it ignored), "*Edges" and "*Arcs" lines "A B …" (a
// weight and attributes ignored), "*Edgeslist" and "*Arcslist" lines "A B C
// …" (A tied to each of the others); "%" comments; other sections skipped.
// Arcs make the graph directed. Every mistake names its line.
GraphFile ReadPajek(Source& source, const std::string& path, bool directed, std::uint64_t* peak)
{
    GraphFile file;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    const std::string what = "reading the graph file " + path;
    const std::string advice = "use a smaller graph or a machine with more memory";
    enum class Section { None, Vertices, Edges, Arcs, EdgesList, ArcsList, Other } section = Section::None;
    std::uint64_t declared = 0;
    bool sawVertices = false, arcs = false;
    double nameBytes = 0;
    const auto lower = [](std::string_view text) {
        std::string result(text);
        for (char& c : result)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return result;
    };
    // The next field of `rest`: a quoted string (quotes gone) or a bare word.
    const auto field = [&](std::string_view& rest, std::int64_t line) -> std::optional<std::string_view> {
        std::size_t i = 0;
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t' || rest[i] == '\r'))
            ++i;
        if (i == rest.size()) {
            rest = {};
            return std::nullopt;
        }
        if (rest[i] == '"') {
            const std::size_t close = rest.find('"', i + 1);
            if (close == std::string_view::npos)
                Refuse(path, line, "a quoted label without its closing quote");
            const std::string_view inside = rest.substr(i + 1, close - i - 1);
            rest = rest.substr(close + 1);
            return inside;
        }
        std::size_t end = i;
        while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t' && rest[end] != '\r')
            ++end;
        const std::string_view word = rest.substr(i, end - i);
        rest = rest.substr(end);
        return word;
    };
    const auto vertex = [&](std::string_view text, std::int64_t line) -> std::uint32_t {
        std::uint64_t id = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
        if (error != std::errc() || end != text.data() + text.size() || id < 1 || id > declared)
        {
            std::string why = "'";
            why.append(text).append("' is no vertex of 1 … ").append(std::to_string(declared));
            Refuse(path, line, why);
        }
        return static_cast<std::uint32_t>(id - 1);
    };
    // An edge (no direction) in a file with arcs goes both ways: which ties
    // are edges is kept, a bit each, until the graph's direction is known.
    std::vector<bool> undirectedTie;
    const auto edge = [&](std::uint32_t from, std::uint32_t to) {
        // Before the list of edges doubles, the doubling must fit.
        if (edges.size() == edges.capacity())
            CheckMemory(SaturatingBytes(nameBytes + 3 * EdgeBytes * static_cast<double>(std::max<std::size_t>(edges.capacity(), 1024))), what, advice);
        edges.emplace_back(from, to);
        undirectedTie.push_back(section == Section::Edges || section == Section::EdgesList);
    };
    ForEachLine(source, path, [&](std::string_view text, std::int64_t line) {
        if (!IsText(text))
            Refuse(path, line, "bytes that are no UTF-8 text (is this a Pajek file?)");
        std::string_view rest(text);
        const auto first = field(rest, line);
        if (!first || first->front() == '%')
            return;
        if (first->front() == '*') {
            const std::string keyword = lower(*first);
            if (keyword == "*vertices" && section == Section::Other)
                return;  // a partition's or a vector's own count
            if (keyword == "*vertices") {
                if (sawVertices)
                    Refuse(path, line, "a second *Vertices (one network a file is read)");
                sawVertices = true;
                const auto count = field(rest, line);
                const std::optional<double> number = count ? ReadDecimal(*count) : std::nullopt;
                const double value = number.value_or(-1);
                if (value < 0 || value != std::floor(value))
                    Refuse(path, line, "*Vertices needs the number of vertices");
                if (value > static_cast<double>(MaxNodes))
                    Refuse(path, line, "declares more vertices than 32-bit ids hold");
                declared = static_cast<std::uint64_t>(value);
                // The names are made now (each a string of its own, short
                // ones inside it), and the graph of that many nodes after
                // them: the whole must fit before a name is made, so that a
                // few bytes declaring 10^8 vertices are refused at once, by
                // what the reading will need whatever the limit.
                nameBytes = static_cast<double>(sizeof(std::string)) * value;
                CheckMemory(SaturatingBytes(nameBytes + BuildBytes(value, 0, directed)), what, advice);
                file.names.reserve(declared);
                for (std::uint64_t id = 1; id <= declared; ++id)
                    file.names.push_back(std::to_string(id));
                section = Section::Vertices;
            } else if (keyword == "*edges" || keyword == "*arcs" || keyword == "*edgeslist" || keyword == "*arcslist") {
                if (!sawVertices)
                    Refuse(path, line, keyword.substr(1) + " before *Vertices");
                const bool list = keyword.size() > 5 && keyword.substr(keyword.size() - 4) == "list";
                const bool isArcs = keyword.rfind("*arcs", 0) == 0;
                arcs = arcs || isArcs;
                section = isArcs ? (list ? Section::ArcsList : Section::Arcs) : (list ? Section::EdgesList : Section::Edges);
            } else if (keyword == "*matrix") {
                Refuse(path, line, "a *Matrix section is not read; write the graph's ties as *Edges or *Arcs");
            } else {
                section = keyword == "*network" && !sawVertices ? Section::None : Section::Other;
            }
            return;
        }
        switch (section) {
        case Section::None:
            Refuse(path, line, "a line before *Vertices (is this a Pajek file?)");
        case Section::Other:
            return;
        case Section::Vertices: {
            const std::uint32_t id = vertex(*first, line);
            if (const auto label = field(rest, line); label && !label->empty())
                file.names[id] = std::string(*label);
            return;
        }
        case Section::Edges:
        case Section::Arcs: {
            const std::uint32_t from = vertex(*first, line);
            const auto second = field(rest, line);
            if (!second)
                Refuse(path, line, "one vertex; a tie is two");
            edge(from, vertex(*second, line));
            return;
        }
        case Section::EdgesList:
        case Section::ArcsList: {
            const std::uint32_t from = vertex(*first, line);
            while (const auto other = field(rest, line))
                edge(from, vertex(*other, line));
            return;
        }
        }
    });
    if (!sawVertices)
        Refuse(path, 0, "no *Vertices line (is this a Pajek file?)");
    if (edges.empty())
        Refuse(path, 0, "no edges");
    // A label too long to sit inside its string holds memory of its own.
    for (const std::string& name : file.names)
        if (name.size() >= sizeof(std::string) / 2)
            nameBytes += static_cast<double>(name.size() + 1);
    const bool isDirected = directed || arcs;
    const double nodes = static_cast<double>(file.names.size()), count = static_cast<double>(edges.size());
    const std::uint64_t bytes = SaturatingBytes(nameBytes + EdgeBytes * count + BuildBytes(nodes, count, isDirected));
    if (peak)
        *peak = bytes;
    // The names and the edges are held already: what is still to be taken
    // is the adjacency.
    CheckMemory(SaturatingBytes(BuildBytes(nodes, count, isDirected)), what, advice);
    file.graph = BuildAdjacency(static_cast<std::uint32_t>(file.names.size()), isDirected, [&](const EdgeSink& sink) {
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const auto [from, to] = edges[i];
            sink(from, to);
            if (isDirected && undirectedTie[i] && from != to)
                sink(to, from);
        }
    }, &file.dropped);
    return file;
}

// The nodes and edges a GraphML or GML file holds, counted by their
// keywords in one quick pass (a Pajek file's lines as its edges), for the
// memory check before igraph reads it.
struct FileCounts {
    double nodes = 0, edges = 0;
};
// The longest run of a GML or GraphML file that igraph's readers (and
// libxml2's) take as one token: a GML string or word, or GraphML's text or
// markup between '<' and '>'. Their time grows with its square (a label of
// 12 MB took 56 s, a comment of 30 MB 81 s), so a longer one is refused
// with its line, as an edge list's long line is.
class TokenLength {
public:
    TokenLength(const std::string& path, GraphFormat format) : m_path(path), m_graphml(format == GraphFormat::GraphML) { }

    void Look(std::string_view text)
    {
        for (const char c : text) {
            if (c == '\n')
                ++m_line;
            bool ends = false;
            if (m_graphml) {
                ends = c == '<' || c == '>';
            } else if (c == '"') {
                m_quoted = !m_quoted;
                ends = true;
            } else if (!m_quoted) {
                ends = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '[' || c == ']';
            }
            if (ends) {
                m_run = 0;
                m_started = m_line;
            } else if (++m_run > MaxGraphLine) {
                Refuse(m_path, m_started, std::string(m_graphml ? "text or markup" : "a string or word") + " longer than " + std::to_string(MaxGraphLine >> 20)
                    + " MB (is this a graph file?)");
            }
        }
    }

private:
    std::string m_path;
    bool m_graphml;
    bool m_quoted = false;
    std::uint64_t m_run = 0;
    std::int64_t m_line = 1, m_started = 1;
};

FileCounts CountElements(Source& source, GraphFormat format, const std::string& path)
{
    const std::string_view node = format == GraphFormat::GraphML ? "<node" : "node";
    const std::string_view edge = format == GraphFormat::GraphML ? "<edge" : "edge";
    FileCounts counts;
    std::vector<char> piece(Source::Piece + 8);
    std::size_t kept = 0;  // the end of the last piece, where a word may begin
    TokenLength tokens(path, format);
    for (;;) {
        const std::size_t read = source.Read(piece.data() + kept, Source::Piece);
        if (read == 0)
            break;
        const std::string_view text(piece.data(), kept + read);
        if (format != GraphFormat::Pajek)
            tokens.Look(text.substr(kept));
        if (format == GraphFormat::Pajek) {
            counts.edges += static_cast<double>(std::count(text.begin() + static_cast<std::ptrdiff_t>(kept), text.end(), '\n'));
        } else {
            for (std::size_t at = text.find(node); at != std::string_view::npos; at = text.find(node, at + node.size()))
                counts.nodes += at + node.size() <= text.size() && at + node.size() > kept;
            for (std::size_t at = text.find(edge); at != std::string_view::npos; at = text.find(edge, at + edge.size()))
                counts.edges += at + edge.size() > kept;
        }
        kept = std::min<std::size_t>(text.size(), 5);
        std::memmove(piece.data(), text.data() + text.size() - kept, kept);
    }
    return counts;
}

// The vertex count a Pajek file declares ("*Vertices N" on its first line
// that is no comment), read from the file's first piece; none when the
// piece holds no such line.
std::optional<double> PajekVertices(const std::string& path)
{
    Source source(path, {});
    std::vector<char> piece(1 << 16);
    const std::size_t count = source.Read(piece.data(), piece.size());
    std::string_view rest(piece.data(), count);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '%')
            continue;
        constexpr std::string_view word = "*vertices";
        if (line.size() < word.size() || !std::equal(word.begin(), word.end(), line.begin(), [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
            return std::nullopt;
        line.remove_prefix(word.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        std::size_t digits = 0;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
            ++digits;
        // Digits beyond what a double holds exactly are still "too many".
        return digits == 0 ? std::nullopt : std::optional<double>(std::strtod(std::string(line.substr(0, digits)).c_str(), nullptr));
    }
    return std::nullopt;
}

// What igraph said of its last error, for the message.
std::string& IgraphReason()
{
    static std::string reason;
    return reason;
}

// A numeric name as it was written: whole numbers without a point, others
// in the shortest text that reads back to the same number.
std::string NumberName(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 9007199254740992.0)
        return std::to_string(static_cast<long long>(value));
    return ShortestDecimal(value);
}

GraphFile ReadIgraphFile(const std::string& path, GraphFormat format, bool directed, const ReadControl& control, std::uint64_t* peak)
{
    const char* formatName = format == GraphFormat::GraphML ? "GraphML" : format == GraphFormat::GML ? "GML" : "Pajek";
    FileCounts counts;
    {
        Source counting(path, { control.cancel, nullptr });
        counts = CountElements(counting, format, path);
    }
    if (format == GraphFormat::Pajek) {
        // igraph makes every vertex the header declares before it reads a
        // line more: a few bytes can ask for gigabytes.
        if (const std::optional<double> vertices = PajekVertices(path)) {
            if (*vertices > static_cast<double>(MaxNodes))
                Refuse(path, 1, "declares more vertices than 32-bit ids hold");
            counts.nodes = *vertices;
        }
    }
    const ReaderCost cost = format == GraphFormat::GraphML ? GraphMLCost : format == GraphFormat::GML ? GMLCost : PajekCost;
    const std::uint64_t bytes = SaturatingBytes(cost.node * counts.nodes + cost.edge * counts.edges + RunNodeBytes * counts.nodes);
    if (peak)
        *peak = bytes;
    CheckMemory(bytes, "reading the graph file " + path, "use a smaller graph or a machine with more memory");
    Source source(path, control);

    std::FILE* stream = source.Stream();
    if (!stream)
        Refuse(path, 0, "cannot read the file");
    std::lock_guard lock(IgraphLock());
    PrepareIgraph();
    IgraphReason().clear();
    IgraphGraph read;
    const igraph_error_t status = format == GraphFormat::GraphML ? Igraph().igraph_read_graph_graphml(&read.graph, stream, 0)
        : format == GraphFormat::GML                             ? Igraph().igraph_read_graph_gml(&read.graph, stream)
                                                                 : Igraph().igraph_read_graph_pajek(&read.graph, stream);
    std::fclose(stream);
    source.RethrowFailure();
    if (status == IGRAPH_ENOMEM || IgraphReason().find("memory exhausted") != std::string::npos)
        throw GraphMemoryError(path + ": not enough memory to read the graph; use a smaller graph or a machine with more memory");
    if (status != IGRAPH_SUCCESS) {
        const std::string reason = IgraphReason().empty() ? Igraph().igraph_strerror(status) : IgraphReason();
        Refuse(path, 0, std::string("not a readable ") + formatName + " file (" + reason + ")");
    }
    read.made = true;
    if (Igraph().igraph_vcount(&read.graph) > MaxNodes)
        Refuse(path, 0, "more nodes than 32-bit ids hold");
    if (Igraph().igraph_ecount(&read.graph) == 0)
        Refuse(path, 0, "no edges");
    GraphFile file;
    const bool isDirected = directed || Igraph().igraph_is_directed(&read.graph);
    const igraph_integer_t nodes = Igraph().igraph_vcount(&read.graph);
    // Names from the first vertex attribute there is of name, label, id.
    const char* attribute = nullptr;
    for (const char* candidate : { "name", "label", "id" }) {
        if (Igraph().igraph_cattribute_has_attr(&read.graph, IGRAPH_ATTRIBUTE_VERTEX, candidate)) {
            attribute = candidate;
            break;
        }
    }
    igraph_attribute_type_t type = IGRAPH_ATTRIBUTE_UNSPECIFIED;
    if (attribute && Igraph().igraph_cattribute_table->gettype(&read.graph, &type, IGRAPH_ATTRIBUTE_VERTEX, attribute) != IGRAPH_SUCCESS)
        type = IGRAPH_ATTRIBUTE_UNSPECIFIED;
    file.names.reserve(static_cast<std::size_t>(nodes));
    for (igraph_integer_t v = 0; v < nodes; ++v) {
        if (type == IGRAPH_ATTRIBUTE_STRING)
            file.names.emplace_back(Igraph().igraph_cattribute_VAS(&read.graph, attribute, v));
        else if (type == IGRAPH_ATTRIBUTE_NUMERIC)
            file.names.push_back(NumberName(Igraph().igraph_cattribute_VAN(&read.graph, attribute, v)));
        else
            file.names.push_back(std::to_string(v));
    }
    const igraph_integer_t edges = Igraph().igraph_ecount(&read.graph);
    file.graph = BuildAdjacency(static_cast<std::uint32_t>(nodes), isDirected, [&](const EdgeSink& edge) {
        for (igraph_integer_t e = 0; e < edges; ++e)
            edge(static_cast<std::uint32_t>(IGRAPH_FROM(&read.graph, e)), static_cast<std::uint32_t>(IGRAPH_TO(&read.graph, e)));
    }, &file.dropped);
    return file;
}

}

GraphFormat GraphFormatOf(const std::string& path)
{
    std::string_view name = path;
    const auto ends = [&](std::string_view ending) {
        return name.size() >= ending.size()
            && std::equal(ending.rbegin(), ending.rend(), name.rbegin(), [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    for (std::string_view compressed : { ".gz", ".xz", ".zst", ".bz2" })
        if (ends(compressed)) {
            name.remove_suffix(compressed.size());
            break;
        }
    if (ends(".graphml"))
        return GraphFormat::GraphML;
    if (ends(".gml"))
        return GraphFormat::GML;
    if (ends(".net") || ends(".paj"))
        return GraphFormat::Pajek;
    if (ends(".mtx"))
        return GraphFormat::MatrixMarket;
    if (ends(".csv"))
        return GraphFormat::Csv;
    return GraphFormat::EdgeList;
}

std::optional<GraphFormat> ParseGraphFormat(std::string_view text)
{
    static constexpr std::pair<std::string_view, GraphFormat> Names[] = {
        { "edgelist", GraphFormat::EdgeList }, { "csv", GraphFormat::Csv }, { "mtx", GraphFormat::MatrixMarket },
        { "graphml", GraphFormat::GraphML }, { "gml", GraphFormat::GML }, { "pajek", GraphFormat::Pajek },
    };
    for (const auto& [name, format] : Names)
        if (text == name)
            return format;
    return std::nullopt;
}

bool IsCompressedFile(const std::string& path)
{
    try {
        Source source(path, {});
        return source.Compressed() != Compression::None;
    } catch (const std::exception&) {
        return false;
    }
}

GraphFile ReadGraphFile(const std::string& path, bool directed, const ReadControl& control, GraphFormat format)
{
    GraphFile file;
    std::uint64_t peak = 0;
    Source source(path, control);
    if (format == GraphFormat::Detect) {
        const std::optional<GraphFormat> content = FormatByContent(source.Peek(1 << 16));
        const GraphFormat named = GraphFormatOf(path);
        // The content decides where it shows a format; an edge list shows
        // none, so a name that promises more than it holds is read as what
        // the name says (and refused as such, with the reason).
        format = content ? *content : named;
    }
    switch (format) {
    case GraphFormat::Pajek:
        file = ReadPajek(source, path, directed, &peak);
        break;
    case GraphFormat::MatrixMarket:
        file = ReadMatrixMarket(source, path, directed, &peak);
        break;
    case GraphFormat::GraphML:
    case GraphFormat::GML:
        file = ReadIgraphFile(path, format, directed, control, &peak);
        break;
    case GraphFormat::Csv:
    case GraphFormat::EdgeList:
    case GraphFormat::Detect:
        file = ReadEdgeList(source, path, directed, format == GraphFormat::Csv, &peak);
        break;
    }
    file.peakBytes = peak;
    return file;
}

DegreeDistribution DegreesOf(const Adjacency& graph)
{
    DegreeDistribution degrees;
    degrees.kind = DegreeDistribution::Kind::Given;
    for (std::uint32_t node = 0; node < graph.Nodes(); ++node) {
        const std::uint32_t degree = graph.Degree(node);
        if (degree >= degrees.given.size())
            degrees.given.resize(degree + 1, 0.0);
        degrees.given[degree] += 1.0 / graph.Nodes();
    }
    return degrees;
}

}
