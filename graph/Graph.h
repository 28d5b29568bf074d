#pragma once

#include "model/Network.h"
#include "model/Theory.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::graph {

// A family of random (or regular) graphs, written as a text like the
// distributions: "er:N,Z" (Erdős–Rényi with mean degree Z), "regular:N,K",
// "ring:N,R" (each node tied to R neighbours on each side), "ws:N,R,P"
// (the ring with each tie rewired with probability P), "ba:N,M"
// (preferential attachment, M ties a new node), "config:N,poisson:Z" or
// "config:N,powerlaw:GAMMA,KMIN,KMAX" (the configuration model).
struct Family {
    enum class Kind { ErdosRenyi,
        Regular,
        Ring,
        SmallWorld,
        Preferential,
        ConfigPoisson,
        ConfigPowerLaw };
    Kind kind = Kind::ErdosRenyi;
    std::int64_t nodes = 0;
    double a = 0;  // Z, K, R, M, or the degree distribution's first number
    double b = 0;  // P, KMIN
    double c = 0;  // KMAX (power law)
    double gamma = 0;
};

// The family, or why the text makes none (a usage mistake: unknown kind,
// impossible numbers such as K ≥ N, an odd N·K for a regular graph, P
// outside 0 … 1, Z above N − 1, more nodes than 32-bit ids hold).
struct FamilyText {
    std::optional<Family> family;
    std::string problem;
};
FamilyText ParseFamily(std::string_view text);

// Thrown when a long piece of work (making a graph, reading a file) is
// stopped from outside before it is done.
class GraphWorkStopped : public std::runtime_error {
public:
    GraphWorkStopped()
        : std::runtime_error("stopped")
    {
    }
};

// The family's graph, the same for the same seed on any thread. Ring and
// Erdős–Rényi graphs are made here, streaming into the adjacency (so that
// ten million nodes fit in little memory); the others by igraph. When
// `stop` is set while the graph is made, GraphWorkStopped is thrown soon
// after (for the families igraph makes, before and after igraph's part).
Adjacency BuildFamily(const Family& family, std::uint64_t seed, const std::atomic<bool>* stop = nullptr);

// Bytes a family's graph takes at its peak while it is made, for a check
// before it is built: what the adjacency holds and, for the families igraph
// makes, igraph's own graph and its working lists beside it. Measured for
// every family (a test compares it with the peak); it never overflows,
// saturating at UINT64_MAX.
std::uint64_t FamilyBytes(const Family& family);

// Bytes a run on a graph of `nodes` nodes holds beside the graph: the
// thresholds, states and counts of every node.
std::uint64_t RunBytes(std::uint64_t nodes);

// Bytes the machine can give this process now: the kernel's estimate of
// available memory, or less under an address-space limit; none when
// neither can be read.
std::optional<std::uint64_t> AvailableMemory();

// Throws GraphMemoryError when `bytes` are more than AvailableMemory():
// "WHAT needs about X MB, more than the Y MB available; ADVICE". Also
// thrown for a reading that ran out of memory on the way ("not enough
// memory to read …").
class GraphMemoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
void CheckMemory(std::uint64_t bytes, const std::string& what, const std::string& advice);

// A node's place in a picture, each number in −1 … 1.
struct Point {
    double x = 0, y = 0;
};

// Nodes evenly round a circle, node 0 at the top, in order clockwise: the
// picture of a ring, where a tie's length shows how far round it reaches.
std::vector<Point> CircleLayout(std::uint32_t nodes);

// A force-directed picture (igraph's Fruchterman–Reingold): tied nodes near,
// others apart; the same for the same graph and seed. Seconds for tens of
// thousands of nodes: callers run it off any window's thread.
std::vector<Point> ForceLayout(const Adjacency& graph, std::uint64_t seed);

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
    Pajek };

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

// A graph's own degree distribution (the share of nodes of each degree), for
// the theory of random graphs with these degrees.
DegreeDistribution DegreesOf(const Adjacency& graph);

// The format a file's name says (a compression's ending, .gz, .xz, .zst or
// .bz2, looked past); EdgeList for any other name.
GraphFormat GraphFormatOf(const std::string& path);
// "edgelist", "csv", "mtx", "graphml", "gml" or "pajek".
std::optional<GraphFormat> ParseGraphFormat(std::string_view text);
// Whether the file is compressed in a way the reader reads (by its first
// bytes); false for a file that cannot be read.
bool IsCompressedFile(const std::string& path);

// Whether `bytes` are UTF-8 without NUL or other control bytes but tab and
// carriage return: text a graph file's names may hold.
bool IsText(std::string_view bytes);

}
