#include "graph/Internal.h"

// Pajek files, read by the program itself.

namespace tolvane::graph {

namespace detail {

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
    enum class Section { None,
        Vertices,
        Edges,
        Arcs,
        EdgesList,
        ArcsList,
        Other } section
        = Section::None;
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
        if (error != std::errc() || end != text.data() + text.size() || id < 1 || id > declared) {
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
    file.graph = BuildAdjacency(
        static_cast<std::uint32_t>(file.names.size()), isDirected, [&](const EdgeSink& sink) {
            for (std::size_t i = 0; i < edges.size(); ++i) {
                const auto [from, to] = edges[i];
                sink(from, to);
                if (isDirected && undirectedTie[i] && from != to)
                    sink(to, from);
            }
        },
        &file.dropped);
    return file;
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

}

using namespace detail;

}
