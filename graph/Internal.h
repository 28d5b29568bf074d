#pragma once

// What the graph library's files share among themselves, and nobody else:
// igraph loaded on first use, the line source every reader reads through,
// the costs the memory checks use, the readers the dispatch calls. Not
// part of the library's interface (see Graph.h).

#include "graph/Decompress.h"
#include "graph/Families.h"
#include "graph/GraphFiles.h"
#include "graph/Layout.h"
#include "graph/Memory.h"
#include "model/Decimal.h"

#include <igraph.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tolvane::graph::detail {

constexpr std::int64_t MaxNodes = std::numeric_limits<std::uint32_t>::max() - 1;

// igraph and the libraries it needs (XML, Unicode, linear algebra) are
// loaded when a graph first needs them, not when the program starts: the
// companion's other commands start as fast as they did before networks.
#define TOLVANE_IGRAPH_FUNCTIONS(X)       \
    X(igraph_barabasi_game)               \
    X(igraph_cattribute_has_attr)         \
    X(igraph_cattribute_VAN)              \
    X(igraph_cattribute_VAS)              \
    X(igraph_create)                      \
    X(igraph_degree_sequence_game)        \
    X(igraph_destroy)                     \
    X(igraph_ecount)                      \
    X(igraph_error_handler_ignore)        \
    X(igraph_is_directed)                 \
    X(igraph_k_regular_game)              \
    X(igraph_layout_fruchterman_reingold) \
    X(igraph_matrix_destroy)              \
    X(igraph_matrix_init)                 \
    X(igraph_read_graph_gml)              \
    X(igraph_read_graph_graphml)          \
    X(igraph_read_graph_pajek)            \
    X(igraph_rng_default)                 \
    X(igraph_rng_seed)                    \
    X(igraph_set_attribute_table)         \
    X(igraph_set_error_handler)           \
    X(igraph_set_warning_handler)         \
    X(igraph_strerror)                    \
    X(igraph_vcount)                      \
    X(igraph_vector_int_view)             \
    X(igraph_warning_handler_ignore)

struct IgraphLibrary {
#define TOLVANE_DECLARE(name) decltype(&::name) name = nullptr;
    TOLVANE_IGRAPH_FUNCTIONS(TOLVANE_DECLARE)
#undef TOLVANE_DECLARE
    igraph_attribute_table_t* igraph_cattribute_table = nullptr;
    std::string problem;
};

// igraph and its functions, loaded on first use; throws with the reason
// where it cannot be.
const IgraphLibrary& Igraph();
// igraph keeps its random generator and its error handler for the whole
// process: every call into it holds this lock.
std::mutex& IgraphLock();

// What igraph said of its last error, for the message.
std::string& IgraphReason();
// igraph's handlers and attribute table, set once.
void PrepareIgraph();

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

inline std::optional<double> Number(std::string_view text)
{
    return ReadDecimal(text);
}

inline std::vector<std::string_view> Split(std::string_view text, char separator)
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

inline bool Whole(double value)
{
    return value == std::floor(value);
}

// Bytes as a whole number, UINT64_MAX for anything at or beyond it.
inline std::uint64_t SaturatingBytes(double bytes)
{
    return !(bytes < 18446744073709549568.0) ? UINT64_MAX : bytes <= 0 ? 0
                                                                       : static_cast<std::uint64_t>(std::ceil(bytes));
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
    explicit StopCheck(const std::atomic<bool>* stop)
        : m_stop(stop)
    {
    }
    void operator()()
    {
        if (m_stop && (++m_calls & 0xFFFF) == 0 && m_stop->load())
            throw GraphWorkStopped();
    }

private:
    const std::atomic<bool>* m_stop;
    std::uint32_t m_calls = 0;
};

Adjacency FromIgraph(const igraph_t& graph, bool directed);
void Check(igraph_error_t status, const char* what);

// Bytes that building the adjacency of `nodes` and `edges` and a run on it
// take beside what the reading holds.
inline double BuildBytes(double nodes, double edges, bool directed)
{
    const double ends = directed ? edges : 2 * edges;
    return 16 * nodes + 4 * ends + RunNodeBytes * nodes;
}

// A line's fields (io/Fields.cpp): split by blanks, or by commas in a
// comma-separated file, double quotes kept together; false for a quote left
// open. Then the text before a comment, a word compared without case, and an
// edge list's header: its from and to columns, and whether a line is one.
bool SplitFields(std::string_view line, bool commas, std::vector<std::string_view>& fields, std::string& unquoted);
std::string_view DataOf(std::string_view text);
bool EqualsWord(std::string_view text, std::string_view word);
std::pair<std::size_t, std::size_t> HeaderColumns(const std::vector<std::string_view>& header);
bool LooksLikeHeader(const std::vector<std::string_view>& fields);

// A mistake in a graph file, with its line where it has one.
[[noreturn]] inline void Refuse(const std::string& path, std::int64_t line, const std::string& why)
{
    throw GraphFileError(path + ": " + (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + why);
}

}

#include "graph/io/LineSource.h"

namespace tolvane::graph::detail {

// The readers, each in its file under graph/io/, and what picks among them.
GraphFile ReadEdgeList(Source& source, const std::string& path, bool directed, bool csv, std::uint64_t* peak);
GraphFile ReadMatrixMarket(Source& source, const std::string& path, bool directed, std::uint64_t* peak);
GraphFile ReadPajek(Source& source, const std::string& path, bool directed, std::uint64_t* peak);
GraphFile ReadGraphTool(Source& source, const std::string& path, bool directed, const ReadControl& control, std::uint64_t* peak);
GraphFile ReadIgraphFile(const std::string& path, GraphFormat format, bool directed, const ReadControl& control, std::uint64_t* peak);
std::optional<GraphFormat> FormatByContent(std::string_view head);
// The vertex count a Pajek file declares, from its first piece; none when
// the piece holds no such line.
std::optional<double> PajekVertices(const std::string& path);

}
