#pragma once

// Graph files: what a reading gives, its mistakes, the formats and the reader.

#include "graph/NameTable.h"
#include "model/Network.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::graph {

// A graph read from a file, with its nodes' names.
struct GraphFile {
    Adjacency graph;
    std::vector<std::string> names;
    EdgeCounts dropped;
    // The bytes the reading was checked to need at its peak, a run on the
    // graph included.
    std::uint64_t peakBytes = 0;
    // What the reading did that the user should know (columns it ignored,
    // a direction the file decided), each said once.
    std::vector<std::string> notes;
    // The numbers ReadControl::nodeValues asked for, a value a node.
    std::map<std::string, std::vector<double>, std::less<>> nodeValues;
    // The nodes by name, for seeds named in a list (made on first use).
    NameTable nameTable;

    std::optional<std::uint32_t> NodeNamed(std::string_view name) const { return nameTable.Find(names, name); }
};

// A graph file the reader refuses: the message names the file and, where
// there is one, the line.
class GraphFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a reading can be asked and tells while it goes on: `cancel`, when
// set, stops it soon after (GraphWorkStopped is thrown); `bytes` counts
// the bytes read so far, for a progress bar.
struct ReadControl {
    const std::atomic<bool>* cancel = nullptr;
    std::atomic<std::int64_t>* bytes = nullptr;
    // Numbers of every node to keep from the file, by the property's name
    // (a graph-tool vertex property map, a GraphML or GML vertex attribute):
    // a file without one of them, or whose values are not numbers, is
    // refused.
    std::vector<std::string> nodeValues;
};

// The longest line a graph file may have.
constexpr std::size_t MaxGraphLine = 1 << 20;

// The formats of graph files. Detect: by the file's content (after
// decompression), then by its name's ending.
enum class GraphFormat { Detect,
    EdgeList,
    Csv,
    MatrixMarket,
    GraphML,
    GML,
    Pajek,
    GraphTool };

// Reads a graph file: an edge list (two node names a line, separated by
// blanks, or by commas where the first line has them; "#" starts a comment,
// as does "%" at the start of a line; columns after the first two, such as
// weights and times, are ignored with a note), CSV with a header naming its
// columns (the columns named source and target, from and to, or the first
// two), a Matrix Market coordinate file (general: directed; symmetric:
// undirected, whatever `directed` says; values ignored), GraphML, GML or
// Pajek. The format is told by the content unless `format` says; a file
// compressed with gzip, xz, zstd or bzip2 is read through its decompression
// as a stream, told by its first bytes.
// Only a regular file is read: a pipe, a device or a folder is refused
// before anything is read from it, so nothing can block or go on for ever.
// The file is read in pieces: a line longer than MaxGraphLine, or bytes
// that are no text in an edge list, are refused at the line they stand on.
// A UTF-8 byte-order mark at the start is no part of the data. Node names
// of an edge list are numbered in the order they first appear; the other
// formats keep their own numbering. Self loops and repeated edges are
// dropped and counted. The memory the reading needs is checked with
// CheckMemory before it is taken: for GraphML, GML and Pajek before igraph
// reads a byte, from the nodes and edges a quick pass counts (for Pajek
// the vertices its header declares), each at what igraph was measured to
// take; for a Matrix Market file from its declared size; for an edge list
// each time its list of edges would double, and for the adjacency before
// it is built. A compressed file's size says nothing of this: every check
// counts what was decompressed.
GraphFile ReadGraphFile(const std::string& path, bool directed, const ReadControl& control = {}, GraphFormat format = GraphFormat::Detect);

// The format a file's name says (a compression's ending, .gz, .xz, .zst or
// .bz2, looked past); EdgeList for any other name.
GraphFormat GraphFormatOf(const std::string& path);
// "edgelist", "csv", "mtx", "graphml", "gml", "pajek" or "gt".
std::optional<GraphFormat> ParseGraphFormat(std::string_view text);
// Whether the file is compressed in a way the reader reads (by its first
// bytes); false for a file that cannot be read.
bool IsCompressedFile(const std::string& path);

// Whether `bytes` are UTF-8 without NUL or other control bytes but tab and
// carriage return: text a graph file's names may hold.
bool IsText(std::string_view bytes);

}
