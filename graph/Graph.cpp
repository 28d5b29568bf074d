#include "Graph.h"

#include <igraph.h>

#include <algorithm>
#include <dlfcn.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <mutex>
#include <random>
#include <unordered_map>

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

void PrepareIgraph()
{
    static const bool prepared = [] {
        Igraph().igraph_set_error_handler(Igraph().igraph_error_handler_ignore);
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
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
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

// G(n, p) with p = Z / (N − 1), pair by pair, skipping geometrically (the
// gaps between kept pairs), so that its cost follows the edges, not N².
void ErdosRenyiEdges(std::uint32_t n, double z, std::uint64_t seed, const EdgeSink& edge)
{
    if (n < 2 || z <= 0)
        return;
    const double p = std::min(1.0, z / (n - 1));
    Rng rng { seed };
    if (p >= 1) {
        for (std::uint32_t v = 1; v < n; ++v)
            for (std::uint32_t w = 0; w < v; ++w)
                edge(v, w);
        return;
    }
    const double logQ = std::log1p(-p);
    std::int64_t v = 1, w = -1;
    while (v < n) {
        w += 1 + static_cast<std::int64_t>(std::floor(std::log(rng.Unit()) / logQ));
        while (w >= v && v < n) {
            w -= v;
            ++v;
        }
        if (v < n)
            edge(static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(w));
    }
}

// The ring lattice; with `rewire` above 0, each tie's far end moved to a
// node drawn at random with that probability (a drawn tie that is already
// there, or the node itself, is drawn again).
void RingEdges(std::uint32_t n, std::uint32_t r, double rewire, std::uint64_t seed, const EdgeSink& edge)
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

std::vector<igraph_integer_t> DegreeSequence(const Family& family, std::uint64_t seed)
{
    std::mt19937_64 engine(seed);
    const auto n = static_cast<std::size_t>(family.nodes);
    std::vector<igraph_integer_t> degrees(n);
    if (family.kind == Family::Kind::ConfigPoisson) {
        std::poisson_distribution<igraph_integer_t> poisson(family.a);
        for (auto& degree : degrees)
            degree = std::min<igraph_integer_t>(poisson(engine), family.nodes - 1);
    } else {
        // P(k) ∝ k^−γ on KMIN … KMAX, drawn through its cumulative sums.
        const auto low = static_cast<std::int64_t>(family.b), high = static_cast<std::int64_t>(family.c);
        std::vector<double> cumulative;
        double sum = 0;
        for (std::int64_t k = low; k <= high; ++k)
            cumulative.push_back(sum += std::pow(static_cast<double>(k), -family.gamma));
        std::uniform_real_distribution<double> unit(0, sum);
        for (auto& degree : degrees)
            degree = low + (std::upper_bound(cumulative.begin(), cumulative.end(), unit(engine)) - cumulative.begin());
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
        if (static_cast<std::int64_t>(family.a) * family.nodes % 2 != 0)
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

std::uint64_t FamilyBytes(const Family& family)
{
    const auto n = static_cast<std::uint64_t>(family.nodes);
    double meanDegree = family.a;
    switch (family.kind) {
    case Family::Kind::Ring:
    case Family::Kind::SmallWorld:
    case Family::Kind::Preferential:
        meanDegree = 2 * family.a;
        break;
    case Family::Kind::ConfigPowerLaw:
        meanDegree = family.c;  // at most
        break;
    default:
        break;
    }
    // Offsets, the lists and a cursor while building; igraph's own graph
    // (four 8-byte ids an edge and more a node) for the families it makes.
    const std::uint64_t ends = static_cast<std::uint64_t>(std::ceil(meanDegree * static_cast<double>(n) * 1.1)) + 16;
    std::uint64_t bytes = 16 * n + 4 * ends;
    const bool igraphMade = family.kind == Family::Kind::Regular || family.kind == Family::Kind::Preferential
        || family.kind == Family::Kind::ConfigPoisson || family.kind == Family::Kind::ConfigPowerLaw;
    if (igraphMade)
        bytes += 32 * n + 16 * ends;
    return bytes;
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
    // Under an address-space limit what is left of it counts, roughly the
    // limit itself: the program's own few megabytes are in the margin.
    rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        available = std::min<std::uint64_t>(available.value_or(UINT64_MAX), static_cast<std::uint64_t>(limit.rlim_cur));
    return available;
}

void CheckMemory(std::uint64_t bytes, const std::string& what, const std::string& advice)
{
    const std::optional<std::uint64_t> available = AvailableMemory();
    if (available && bytes > *available)
        throw GraphMemoryError(what + " needs about " + std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB, more than the " + std::to_string(*available >> 20)
            + " MB available; " + advice);
}

Adjacency BuildFamily(const Family& family, std::uint64_t seed)
{
    const auto n = static_cast<std::uint32_t>(family.nodes);
    switch (family.kind) {
    case Family::Kind::ErdosRenyi:
        return BuildAdjacency(n, false, [&](const EdgeSink& edge) { ErdosRenyiEdges(n, family.a, seed, edge); });
    case Family::Kind::Ring:
        return BuildAdjacency(n, false, [&](const EdgeSink& edge) { RingEdges(n, static_cast<std::uint32_t>(family.a), 0, seed, edge); });
    case Family::Kind::SmallWorld:
        return BuildAdjacency(n, false, [&](const EdgeSink& edge) { RingEdges(n, static_cast<std::uint32_t>(family.a), family.b, seed, edge); });
    default:
        break;
    }
    const std::vector<igraph_integer_t> degrees =
        family.kind == Family::Kind::ConfigPoisson || family.kind == Family::Kind::ConfigPowerLaw ? DegreeSequence(family, seed) : std::vector<igraph_integer_t> {};
    std::lock_guard lock(IgraphLock());
    PrepareIgraph();
    Igraph().igraph_rng_seed(Igraph().igraph_rng_default(), static_cast<igraph_uint_t>(seed));
    IgraphGraph made;
    switch (family.kind) {
    case Family::Kind::Regular:
        Check(Igraph().igraph_k_regular_game(&made.graph, n, static_cast<igraph_integer_t>(family.a), false, false), "cannot make the regular graph");
        break;
    case Family::Kind::Preferential:
        Check(Igraph().igraph_barabasi_game(&made.graph, n, 1.0, static_cast<igraph_integer_t>(family.a), nullptr, false, 1.0, false, IGRAPH_BARABASI_PSUMTREE, nullptr),
            "cannot make the preferential attachment graph");
        break;
    default: {
        igraph_vector_int_t sequence;
        Igraph().igraph_vector_int_view(&sequence, degrees.data(), static_cast<igraph_integer_t>(degrees.size()));
        Check(Igraph().igraph_degree_sequence_game(&made.graph, &sequence, nullptr, IGRAPH_DEGSEQ_CONFIGURATION), "cannot make the configuration-model graph");
        break;
    }
    }
    made.made = true;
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

bool IsText(std::string_view bytes)
{
    // UTF-8 without NUL or other control bytes but tab and carriage return.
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

GraphFile ReadEdgeList(const std::string& path, bool directed)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Refuse(path, 0, "cannot read the file");
    GraphFile file;
    std::unordered_map<std::string, std::uint32_t> ids;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    auto id = [&](std::string_view name, std::int64_t line) {
        const auto [at, fresh] = ids.try_emplace(std::string(name), static_cast<std::uint32_t>(file.names.size()));
        if (fresh) {
            if (file.names.size() >= static_cast<std::size_t>(MaxNodes))
                Refuse(path, line, "more nodes than 32-bit ids hold");
            file.names.emplace_back(name);
        }
        return at->second;
    };
    std::string text;
    std::int64_t line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (!IsText(text))
            Refuse(path, line, "bytes that are no text (is this an edge list?)");
        std::string_view rest(text);
        if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos)
            rest = rest.substr(0, hash);
        std::vector<std::string_view> names;
        for (std::size_t i = 0; i < rest.size();) {
            while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t' || rest[i] == '\r'))
                ++i;
            const std::size_t begin = i;
            while (i < rest.size() && rest[i] != ' ' && rest[i] != '\t' && rest[i] != '\r')
                ++i;
            if (i > begin)
                names.push_back(rest.substr(begin, i - begin));
        }
        if (names.empty())
            continue;
        if (names.size() != 2)
            Refuse(path, line, names.size() == 1 ? "one name; an edge is two node names" : "more than two names; an edge is two node names");
        const std::uint32_t from = id(names[0], line);
        edges.emplace_back(from, id(names[1], line));
    }
    if (in.bad())
        Refuse(path, 0, "cannot read the file");
    if (edges.empty())
        Refuse(path, 0, "no edges (an edge list holds two node names a line)");
    file.graph = BuildAdjacency(static_cast<std::uint32_t>(file.names.size()), directed, [&](const EdgeSink& edge) {
        for (const auto& [from, to] : edges)
            edge(from, to);
    }, &file.dropped);
    return file;
}

}

GraphFile ReadGraphFile(const std::string& path, bool directed)
{
    const auto ends = [&](std::string_view ending) {
        return path.size() >= ending.size() && std::equal(ending.rbegin(), ending.rend(), path.rbegin(), [](char a, char b) { return std::tolower(a) == b; });
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        CheckMemory(3 * static_cast<std::uint64_t>(info.st_size), "reading the graph file " + path, "use a smaller graph or a machine with more memory");
    const bool graphml = ends(".graphml"), gml = ends(".gml"), pajek = ends(".net") || ends(".paj");
    if (!graphml && !gml && !pajek)
        return ReadEdgeList(path, directed);

    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (!stream)
        Refuse(path, 0, "cannot read the file");
    std::lock_guard lock(IgraphLock());
    PrepareIgraph();
    IgraphGraph read;
    const igraph_error_t status = graphml ? Igraph().igraph_read_graph_graphml(&read.graph, stream, 0)
        : gml                             ? Igraph().igraph_read_graph_gml(&read.graph, stream)
                                          : Igraph().igraph_read_graph_pajek(&read.graph, stream);
    std::fclose(stream);
    if (status != IGRAPH_SUCCESS)
        Refuse(path, 0, std::string("not a readable ") + (graphml ? "GraphML" : gml ? "GML" : "Pajek") + " file (" + Igraph().igraph_strerror(status) + ")");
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
    for (igraph_integer_t v = 0; v < nodes; ++v) {
        std::string name = std::to_string(v);
        igraph_attribute_type_t type = IGRAPH_ATTRIBUTE_UNSPECIFIED;
        if (attribute && Igraph().igraph_cattribute_table->gettype(&read.graph, &type, IGRAPH_ATTRIBUTE_VERTEX, attribute) == IGRAPH_SUCCESS) {
            if (type == IGRAPH_ATTRIBUTE_STRING)
                name = Igraph().igraph_cattribute_VAS(&read.graph, attribute, v);
            else if (type == IGRAPH_ATTRIBUTE_NUMERIC)
                name = std::to_string(static_cast<long long>(Igraph().igraph_cattribute_VAN(&read.graph, attribute, v)));
        }
        file.names.push_back(std::move(name));
    }
    const igraph_integer_t edges = Igraph().igraph_ecount(&read.graph);
    file.graph = BuildAdjacency(static_cast<std::uint32_t>(nodes), isDirected, [&](const EdgeSink& edge) {
        for (igraph_integer_t e = 0; e < edges; ++e)
            edge(static_cast<std::uint32_t>(IGRAPH_FROM(&read.graph, e)), static_cast<std::uint32_t>(IGRAPH_TO(&read.graph, e)));
    }, &file.dropped);
    return file;
}

}
