#include "graph/Internal.h"

// Which format a graph file is, and the reader that reads it.

namespace tolvane::graph {

namespace detail {

// The format the content shows: graph-tool's binary one by its magic
// bytes, Matrix Market by its banner, GraphML by
// XML, Pajek by a star line first, GML by "graph [" ; nothing for an
// edge list or CSV, which the name or the first line tells.
std::optional<GraphFormat> FormatByContent(std::string_view head)
{
    if (head.starts_with("\xe2\x9b\xbe gt"))
        return GraphFormat::GraphTool;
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

}

using namespace detail;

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
        const int length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3
            : c >= 0xC2 && c < 0xE0                               ? 2
                                                                  : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size())
            return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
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
    if (ends(".gt"))
        return GraphFormat::GraphTool;
    return GraphFormat::EdgeList;
}

std::optional<GraphFormat> ParseGraphFormat(std::string_view text)
{
    static constexpr std::pair<std::string_view, GraphFormat> Names[] = {
        { "edgelist", GraphFormat::EdgeList },
        { "csv", GraphFormat::Csv },
        { "mtx", GraphFormat::MatrixMarket },
        { "graphml", GraphFormat::GraphML },
        { "gml", GraphFormat::GML },
        { "pajek", GraphFormat::Pajek },
        { "gt", GraphFormat::GraphTool },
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
    case GraphFormat::GraphTool: {
        // Binary: read afresh, past nothing peeked at as text.
        Source binary(path, control);
        file = ReadGraphTool(binary, path, directed, control, &peak);
        break;
    }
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
    // What a format without node properties was asked for.
    for (const std::string& name : control.nodeValues)
        if (!file.nodeValues.contains(name))
            Refuse(path, 0,
                "no node property '" + name + "': an edge list, CSV, Matrix Market or Pajek file carries none (graph-tool's .gt, GraphML and GML files do)");
    file.peakBytes = peak;
    return file;
}

}
