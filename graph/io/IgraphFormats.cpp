#include "graph/Internal.h"
#include <charconv>

// GraphML and GML files, read through igraph after a quick count for the memory check.

namespace tolvane::graph {

namespace detail {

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
    TokenLength(const std::string& path, GraphFormat format)
        : m_path(path)
        , m_graphml(format == GraphFormat::GraphML)
    {
    }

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
                Refuse(m_path, m_started, std::string(m_graphml ? "text or markup" : "a string or word") + " longer than " + std::to_string(MaxGraphLine >> 20) + " MB (is this a graph file?)");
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
    const char* formatName = format == GraphFormat::GraphML ? "GraphML" : format == GraphFormat::GML ? "GML"
                                                                                                     : "Pajek";
    FileCounts counts;
    {
        Source counting(path, { control.cancel, nullptr, {} });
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
    const ReaderCost cost = format == GraphFormat::GraphML ? GraphMLCost : format == GraphFormat::GML ? GMLCost
                                                                                                      : PajekCost;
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
    // The vertex attributes asked for, as numbers.
    for (const std::string& name : control.nodeValues) {
        igraph_attribute_type_t kind = IGRAPH_ATTRIBUTE_UNSPECIFIED;
        if (!Igraph().igraph_cattribute_has_attr(&read.graph, IGRAPH_ATTRIBUTE_VERTEX, name.c_str())
            || Igraph().igraph_cattribute_table->gettype(&read.graph, &kind, IGRAPH_ATTRIBUTE_VERTEX, name.c_str()) != IGRAPH_SUCCESS)
            Refuse(path, 0, "no vertex attribute '" + name + "' in the " + formatName + " file");
        if (kind != IGRAPH_ATTRIBUTE_NUMERIC)
            Refuse(path, 0, "the vertex attribute '" + name + "' holds " + (kind == IGRAPH_ATTRIBUTE_STRING ? "text" : "no numbers") + ", not numbers a node can take as a threshold");
        std::vector<double>& kept = file.nodeValues[name];
        kept.reserve(static_cast<std::size_t>(nodes));
        for (igraph_integer_t v = 0; v < nodes; ++v)
            kept.push_back(Igraph().igraph_cattribute_VAN(&read.graph, name.c_str(), v));
    }
    const igraph_integer_t edges = Igraph().igraph_ecount(&read.graph);
    file.graph = BuildAdjacency(
        static_cast<std::uint32_t>(nodes), isDirected, [&](const EdgeSink& edge) {
            for (igraph_integer_t e = 0; e < edges; ++e)
                edge(static_cast<std::uint32_t>(IGRAPH_FROM(&read.graph, e)), static_cast<std::uint32_t>(IGRAPH_TO(&read.graph, e)));
        },
        &file.dropped);
    return file;
}

}

using namespace detail;

}
