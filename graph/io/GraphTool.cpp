#include "graph/Internal.h"

// graph-tool's binary format (.gt), as network catalogues serve it (plain,
// or gzip-, xz-, zstd- or bzip2-compressed): a header, the out-neighbours
// of every vertex, then the property maps, which are read past.

namespace tolvane::graph {

namespace detail {

namespace {

constexpr std::string_view Magic = "\xe2\x9b\xbe gt";

// The file's bytes through the source, a piece at a time, in the file's
// byte order; a file that ends inside a value is cut short.
class BinaryReader {
public:
    BinaryReader(Source& source, const std::string& path)
        : m_source(source)
        , m_path(path)
        , m_piece(Source::Piece)
    {
    }

    void SetBigEndian(bool big) { m_big = big; }
    std::uint64_t Offset() const { return m_offset; }

    // `count` bytes, copied into `into` (null: read past).
    void Take(char* into, std::uint64_t count, const char* what)
    {
        while (count > 0) {
            if (m_at == m_have) {
                m_have = m_source.ReadBinary(m_piece.data(), m_piece.size());
                m_at = 0;
                if (m_have == 0)
                    Refuse(m_path, 0, std::string("cut short in ") + what + " at byte " + std::to_string(m_offset) + " (is the file whole?)");
            }
            const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_have - m_at));
            if (into) {
                std::memcpy(into, m_piece.data() + m_at, step);
                into += step;
            }
            m_at += step;
            m_offset += step;
            count -= step;
        }
    }

    // A whole number of `width` bytes (1, 2, 4 or 8).
    std::uint64_t Number(int width, const char* what)
    {
        unsigned char bytes[8] = {};
        Take(reinterpret_cast<char*>(bytes), static_cast<std::uint64_t>(width), what);
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i)
            value |= static_cast<std::uint64_t>(bytes[m_big ? width - 1 - i : i]) << (8 * i);
        return value;
    }

    std::uint8_t Byte(const char* what) { return static_cast<std::uint8_t>(Number(1, what)); }

    // A string's length, then its bytes: kept (up to `keep` bytes) or read past.
    std::string Text(const char* what, std::uint64_t keep = 0)
    {
        const std::uint64_t length = Number(8, what);
        if (length > keep) {
            Take(nullptr, length, what);
            return {};
        }
        std::string text(static_cast<std::size_t>(length), '\0');
        Take(text.data(), length, what);
        return text;
    }

    bool AtEnd()
    {
        if (m_at < m_have)
            return false;
        m_have = m_source.ReadBinary(m_piece.data(), m_piece.size());
        m_at = 0;
        return m_have == 0;
    }

private:
    Source& m_source;
    const std::string& m_path;
    std::vector<char> m_piece;
    std::size_t m_at = 0, m_have = 0;
    std::uint64_t m_offset = 0;
    bool m_big = false;
};

// The bytes one value of a property's type takes, for the fixed-size ones
// (bool, int16_t, int32_t, int64_t, double, long double); 0 for the rest.
int ScalarBytes(std::uint8_t type)
{
    constexpr int sizes[] = { 1, 2, 4, 8, 8, 16 };
    return type < 6 ? sizes[type] : 0;
}

// A property's value type as graph-tool names it.
std::string TypeName(std::uint8_t type)
{
    constexpr const char* names[] = { "bool", "int16_t", "int32_t", "int64_t", "double", "long double", "string", "vector<bool>", "vector<int16_t>",
        "vector<int32_t>", "vector<int64_t>", "vector<double>", "vector<long double>", "vector<string>", "python::object" };
    return type < 15 ? names[type] : "an unknown type";
}

// Reads past one value of a property map of value type `type`.
void SkipValue(BinaryReader& in, std::uint8_t type)
{
    if (type < 6) {
        in.Take(nullptr, static_cast<std::uint64_t>(ScalarBytes(type)), "a property's value");
    } else if (type == 6 || type == 14) {
        in.Text("a property's text");  // a string, or a Python object pickled into one
    } else if (type < 13) {
        const std::uint64_t length = in.Number(8, "a property's list");
        in.Take(nullptr, length * static_cast<std::uint64_t>(ScalarBytes(static_cast<std::uint8_t>(type - 7))), "a property's list");
    } else {
        const std::uint64_t length = in.Number(8, "a property's list");
        for (std::uint64_t i = 0; i < length; ++i)
            in.Text("a property's list of texts");
    }
}

}

// Header: the magic "⛾ gt", version 1, the byte order (0 little-endian, 1
// big-endian), a comment, whether the graph is directed, the number of
// vertices N. Then for each vertex its out-neighbours: a count, and each
// neighbour in 1, 2, 4 or 8 bytes as N needs (an undirected tie is listed
// once, by one of its ends). Then the property maps: their number, and for
// each where it belongs (graph, vertex or edge), its name, its value type
// and the values. Nodes are the vertices 0 … N − 1, named by their number.
GraphFile ReadGraphTool(Source& source, const std::string& path, bool directed, const ReadControl& control, std::uint64_t* peak)
{
    const std::string what = "reading " + path;
    const std::string advice = "a smaller graph, or a machine with more memory";
    BinaryReader in(source, path);
    char head[8];
    in.Take(head, sizeof head, "the header");
    if (std::string_view(head, Magic.size()) != Magic)
        Refuse(path, 0, "not graph-tool's binary format (its first bytes are not \"⛾ gt\")");
    if (head[6] != 1)
        Refuse(path, 0, "graph-tool's binary format of version " + std::to_string(static_cast<unsigned char>(head[6])) + "; version 1 is read");
    if (head[7] != 0 && head[7] != 1)
        Refuse(path, 0, "a byte order that is neither little- nor big-endian (byte 7 is " + std::to_string(static_cast<unsigned char>(head[7])) + ")");
    in.SetBigEndian(head[7] == 1);
    in.Text("the comment");
    const std::uint8_t directedByte = in.Byte("the header");
    if (directedByte > 1)
        Refuse(path, 0, "the header's directedness is neither 0 nor 1");
    const bool fileDirected = directedByte == 1;
    const bool isDirected = directed || fileDirected;
    const std::uint64_t nodes = in.Number(8, "the header");
    if (nodes > static_cast<std::uint64_t>(MaxNodes))
        Refuse(path, 0, std::to_string(nodes) + " vertices; at most " + std::to_string(MaxNodes) + " are read");
    if (nodes == 0)
        Refuse(path, 0, "no vertices");
    CheckMemory(SaturatingBytes(BuildBytes(static_cast<double>(nodes), 0, isDirected)), what, advice);
    const int width = nodes < (1ULL << 8) ? 1 : nodes < (1ULL << 16) ? 2
        : nodes < (1ULL << 32)                                       ? 4
                                                                     : 8;

    // A self-loop is counted, not kept (the adjacency drops it anyway): a
    // few compressed bytes can hold millions of them.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    std::uint64_t ties = 0, selfLoops = 0;  // every tie the lists hold, and those of a vertex with itself
    for (std::uint64_t vertex = 0; vertex < nodes; ++vertex) {
        const std::uint64_t count = in.Number(8, "the neighbour lists");
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t other = in.Number(width, "the neighbour lists");
            if (other >= nodes)
                Refuse(path, 0, "vertex " + std::to_string(vertex) + " has a neighbour " + std::to_string(other) + ", beyond its " + std::to_string(nodes) + " vertices");
            ++ties;
            if (other == vertex) {
                ++selfLoops;
                continue;
            }
            if (edges.size() == edges.capacity() && edges.size() >= (1u << 20))
                CheckMemory(SaturatingBytes(EdgeBytes * 2 * static_cast<double>(edges.size()) + BuildBytes(static_cast<double>(nodes), 2 * static_cast<double>(edges.size()), isDirected)), what,
                    advice);
            edges.emplace_back(static_cast<std::uint32_t>(vertex), static_cast<std::uint32_t>(other));
        }
    }
    // The property maps: the vertex maps asked for kept as numbers, the
    // rest read past to see that the file is whole.
    GraphFile file;
    std::vector<std::string> vertexMaps;
    const std::uint64_t maps = in.Number(8, "the property maps");
    for (std::uint64_t map = 0; map < maps; ++map) {
        const std::uint8_t key = in.Byte("a property map");
        if (key > 2)
            Refuse(path, 0, "a property map belonging to neither the graph, its vertices nor its edges (" + std::to_string(key) + ")");
        const std::string name = in.Text("a property map's name", 1 << 16);
        const std::uint8_t type = in.Byte("a property map");
        if (type > 14)
            Refuse(path, 0, "a property map of an unknown value type (" + std::to_string(type) + ")");
        const std::uint64_t values = key == 0 ? 1 : key == 1 ? nodes
                                                             : ties;
        if (key == 1)
            vertexMaps.push_back(name);
        const bool wanted = key == 1 && std::find(control.nodeValues.begin(), control.nodeValues.end(), name) != control.nodeValues.end();
        if (wanted) {
            if (type > 4)
                Refuse(path, 0, "the vertex property '" + name + "' holds " + TypeName(type) + ", not numbers a node can take as a threshold");
            std::vector<double>& kept = file.nodeValues[name];
            kept.resize(static_cast<std::size_t>(nodes));
            const int bytes = ScalarBytes(type);
            for (double& value : kept) {
                const std::uint64_t raw = in.Number(bytes, "a property map's values");
                if (type == 4)
                    std::memcpy(&value, &raw, sizeof value);  // the double's bits, in this machine's order now
                else if (type == 0)
                    value = static_cast<double>(raw);
                else  // a signed whole number of `bytes` bytes
                    value = static_cast<double>(static_cast<std::int64_t>(raw << (64 - 8 * bytes)) >> (64 - 8 * bytes));
            }
        } else if (const int bytes = ScalarBytes(type); bytes > 0) {
            in.Take(nullptr, values * static_cast<std::uint64_t>(bytes), "a property map's values");
        } else {
            for (std::uint64_t i = 0; i < values; ++i)
                SkipValue(in, type);
        }
    }
    if (!in.AtEnd())
        Refuse(path, 0, "bytes after the last property map (at byte " + std::to_string(in.Offset()) + ")");
    if (ties == 0)
        Refuse(path, 0, "no edges");
    for (const std::string& name : control.nodeValues)
        if (!file.nodeValues.contains(name)) {
            std::string known;
            for (const std::string& map : vertexMaps)
                known += (known.empty() ? "" : ", ") + map;
            Refuse(path, 0, "no vertex property '" + name + "' (" + (known.empty() ? "it has none" : "it has " + known) + ")");
        }

    file.names.reserve(static_cast<std::size_t>(nodes));
    for (std::uint64_t vertex = 0; vertex < nodes; ++vertex)
        file.names.push_back(std::to_string(vertex));
    if (fileDirected && !directed)
        file.notes.push_back("graph-tool's file says its ties are directed: read as directed");
    const double count = static_cast<double>(edges.size());
    if (peak)
        *peak = SaturatingBytes(EdgeBytes * count + BuildBytes(static_cast<double>(nodes), count, isDirected));
    CheckMemory(SaturatingBytes(BuildBytes(static_cast<double>(nodes), count, isDirected)), what, advice);
    file.graph = BuildAdjacency(
        static_cast<std::uint32_t>(nodes), isDirected,
        [&](const EdgeSink& sink) {
            for (const auto& [from, to] : edges) {
                sink(from, to);
                if (isDirected && !fileDirected && from != to)
                    sink(to, from);
            }
        },
        &file.dropped);
    file.dropped.selfLoops += selfLoops;
    return file;
}

}

}
