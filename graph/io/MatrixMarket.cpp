/*
 * Reads a coordinate matrix in one pass over the lines and builds the graph from the collected
 * pairs. The callback given to ForEachLine moves through three stages, kept in flags it shares
 * with the enclosing function: the first line is the banner, the next line that is neither blank
 * nor comment gives the sizes, and later ones are entries. The sizes must come before any entry,
 * because they bound the indices, the entry count and the memory. What can only be judged at the
 * end, such as missing entries, is checked after the loop, before the names and the adjacency are
 * made.
 */
#include "graph/Internal.h"

// Matrix Market coordinate files.

namespace tolvane::graph {

namespace detail {

// A whole number 1 … high in decimal digits, as Matrix Market writes its
// indices and sizes.
std::optional<std::uint64_t> Index(std::string_view text, std::uint64_t high)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end check turns away "3x"
    // and "2.0"; a number too large for 64 bits sets the error. With high = 5, "5" and "05" pass,
    // while "0" and "6" do not.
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
    // These are views, not copies, so whatever outlives a line must be converted first, as the
    // entries are to integers.
    std::vector<std::string_view> fields;
    std::string unquoted;
    ForEachLine(source, path, [&](std::string_view text, std::int64_t line) {
        if (!banner) {
            banner = true;
            SplitFields(text, false, fields, unquoted);
            // The count is tested first, since fields up to index 4 are read below.
            if (fields.size() < 5 || !EqualsWord(fields[0], "%%matrixmarket") || !EqualsWord(fields[1], "matrix"))
                Refuse(path, line, "not a Matrix Market banner (%%MatrixMarket matrix coordinate pattern general …)");
            if (!EqualsWord(fields[2], "coordinate"))
                Refuse(path, line, "a dense (array) matrix; a graph is read from a coordinate matrix");
            // The three symmetric kinds differ in the value of the mirrored entry, and values are
            // not read, so one flag serves them all.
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
        // A blank line ending in CR LF still holds its carriage return here, hence the last test.
        if (data.empty() || data.front() == '%' || data.front() == '\r')
            return;
        SplitFields(data, false, fields, unquoted);
        if (!sized) {
            sized = true;
            // With a field count other than three, r is empty and the condition below stops before
            // it touches fields[2].
            const auto r = fields.size() == 3 ? Index(fields[0], MaxNodes) : std::nullopt;
            const auto c = fields.size() == 3 ? Index(fields[1], MaxNodes) : std::nullopt;
            // Index starts at 1, but an entry count of 0 is well formed; it is refused after the
            // reading, as a graph without edges.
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
            // The sum is made in double, where a huge declared count cannot wrap round to a small
            // figure.
            const std::uint64_t bytes = SaturatingBytes(static_cast<double>(nodes) * 48 + EdgeBytes * ends
                + BuildBytes(static_cast<double>(nodes), ends, directed || !symmetric));
            // Set before the check, so the caller has the figure even when the memory does not
            // suffice.
            if (peak)
                *peak = bytes;
            CheckMemory(bytes, "reading the graph file " + path, "use a smaller graph or a machine with more memory");
            edges.reserve(static_cast<std::size_t>(declared));
            return;
        }
        if (fields.size() < 2)
            Refuse(path, line, "an entry must be ROW COLUMN [VALUE]");
        // Each index is held to its own dimension, not to the node count: in a 3 × 5 matrix "4 1"
        // is refused although node 4 exists.
        const auto i = Index(fields[0], rows);
        const auto j = Index(fields[1], columnCount);
        if (!i || !j) {
            std::string why = "'";
            why.append(fields[0]).append(" ").append(fields[1]).append("' is outside the ").append(std::to_string(rows)).append(" × ");
            why.append(std::to_string(columnCount)).append(" matrix");
            Refuse(path, line, why);
        }
        // Tested before the append, so the list never outgrows what was reserved for it.
        if (edges.size() >= declared)
            Refuse(path, line, "more entries than the " + std::to_string(declared) + " the size line declares");
        // Ids count from 0: the entry "3 1" becomes the pair (2, 0). MaxNodes bounds both indices,
        // so the casts lose nothing.
        edges.emplace_back(static_cast<std::uint32_t>(*i - 1), static_cast<std::uint32_t>(*j - 1));
    });
    if (!banner)
        Refuse(path, 0, "no edges (the file is empty)");
    if (!sized)
        Refuse(path, 0, "no size line (ROWS COLUMNS ENTRIES) after the banner");
    if (edges.size() < declared)
        Refuse(path, 0, "the size line declares " + std::to_string(declared) + " entries; the file holds " + std::to_string(edges.size()));
    // Only a declared count of 0 gets this far with no edges; any other shortfall was refused just
    // above.
    if (edges.empty())
        Refuse(path, 0, "no edges (the matrix has no entries)");
    // The symmetry alone decides the direction; asking for a directed graph adds just a note when
    // the matrix is symmetric.
    const bool isDirected = !symmetric;
    if (symmetric && directed)
        file.notes.push_back("the matrix is symmetric: its ties go both ways, --directed or not");
    if (valued)
        file.notes.push_back("the entries' values are ignored: a tie stands wherever an entry is written");
    if (rows != columnCount)
        file.notes.push_back("a " + std::to_string(rows) + " × " + std::to_string(columnCount) + " matrix, not square: read as a graph of " + std::to_string(nodes)
            + " nodes, row i and column i the same node i (a bipartite graph's two kinds of nodes would need their own numbers)");
    file.names.reserve(static_cast<std::size_t>(nodes));
    // The name at position k is k + 1, matching the ids stored in the edges.
    for (std::uint64_t node = 1; node <= nodes; ++node)
        file.names.push_back(std::to_string(node));
    file.graph = BuildAdjacency(
        static_cast<std::uint32_t>(nodes), isDirected, [&](const EdgeSink& edge) {
            for (const auto& [from, to] : edges)
                edge(from, to);
        },
        &file.dropped);
    return file;
}

}

using namespace detail;

}
