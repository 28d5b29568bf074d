#include "graph/Internal.h"
#include <random>

// The families of graphs: made here (G(n, p), the ring and its rewiring) or by igraph.

namespace tolvane::graph {

namespace {

using namespace detail;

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
    const std::size_t wanted = family.kind == Family::Kind::SmallWorld ? 3 : family.kind == Family::Kind::ConfigPowerLaw ? 4
                                                                                                                         : 2;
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
