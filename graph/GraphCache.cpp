#include "GraphCache.h"
#include "graph/Families.h"
#include "graph/Memory.h"

#include "model/Parallel.h"
#include "platform/core/FileOutput.h"

#include <xxhash.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tolvane::graph {

namespace {

// The cache file: a header of 8-byte fields, then the offsets (8 bytes a
// node and one), the edge ends (4 bytes each), the in-degrees of a directed
// graph (4 bytes a node), the names' offsets (8 bytes a node and one), the
// names' bytes and the notes (each a 4-byte length and its bytes). Numbers
// in this machine's byte order: a cache made on another order is stale.
constexpr char Magic[8] = { 'T', 'o', 'l', 'v', 'G', 'r', 'p', 'h' };
constexpr std::uint64_t Version = 1;
constexpr std::uint64_t ByteOrder = 0x0102030405060708ULL;
constexpr std::size_t EndBytes = 1 << 16;  // looked at at each end of the file
constexpr std::size_t Piece = 1 << 20;     // read and written at a time
constexpr std::uint64_t MaxNodes = std::numeric_limits<std::uint32_t>::max() - 1;

struct Header {
    char magic[8];
    std::uint64_t version, byteOrder;
    // The file it was made from, and how it was read.
    std::uint64_t size, modifiedSeconds, modifiedNanoseconds, inode, endsHash, directedAsked, formatAsked;
    // What it holds.
    std::uint64_t nodes, directed, edgeEnds, nameBytes, noteBytes, selfLoops, repeated;
    // XXH3 of the adjacency (offsets, ends, in-degrees), of the rest (the
    // names and notes), and of the header before this field.
    std::uint64_t adjacencyHash, namesHash, headerHash;
};
static_assert(sizeof(Header) == 8 + 8 * 19, "a header of 8-byte fields, no padding");

std::uint64_t HeaderHash(const Header& header)
{
    return XXH3_64bits(&header, offsetof(Header, headerHash));
}

class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

int OpenForReading(const std::string& path)
{
    int fd;
    while ((fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) < 0 && errno == EINTR) {}
    return fd;
}

// Reads exactly `count` bytes at `offset`; false at a short file or an error.
bool ReadAt(int fd, void* buffer, std::size_t count, std::uint64_t offset)
{
    auto* bytes = static_cast<char*>(buffer);
    while (count > 0) {
        const ssize_t got = ::pread(fd, bytes, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        count -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// What the cache must agree with: the graph file as it is now and how it is
// read. Nothing when the file is no regular file (ReadGraphFile then says
// why).
std::optional<Header> KeyOf(const std::string& path, bool directed, GraphFormat format)
{
    const Descriptor file(OpenForReading(path));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    Header key {};
    std::memcpy(key.magic, Magic, sizeof Magic);
    key.version = Version;
    key.byteOrder = ByteOrder;
    key.size = static_cast<std::uint64_t>(info.st_size);
    key.modifiedSeconds = static_cast<std::uint64_t>(info.st_mtim.tv_sec);
    key.modifiedNanoseconds = static_cast<std::uint64_t>(info.st_mtim.tv_nsec);
    key.inode = static_cast<std::uint64_t>(info.st_ino);
    // The bytes at both ends, so that a file rewritten within the clock's
    // resolution, or given its old time back, is still told apart.
    const std::size_t head = static_cast<std::size_t>(std::min<std::uint64_t>(key.size, EndBytes));
    const std::size_t tail = static_cast<std::size_t>(std::min<std::uint64_t>(key.size - head, EndBytes));
    std::string ends(head + tail, '\0');
    if (!ReadAt(file.Get(), ends.data(), head, 0) || !ReadAt(file.Get(), ends.data() + head, tail, key.size - tail))
        return std::nullopt;
    key.endsHash = XXH3_64bits(ends.data(), ends.size());
    key.directedAsked = directed ? 1 : 0;
    key.formatAsked = static_cast<std::uint64_t>(format);
    return key;
}

bool SameSource(const Header& a, const Header& b)
{
    return a.size == b.size && a.modifiedSeconds == b.modifiedSeconds && a.modifiedNanoseconds == b.modifiedNanoseconds && a.inode == b.inode
        && a.endsHash == b.endsHash && a.directedAsked == b.directedAsked && a.formatAsked == b.formatAsked;
}

// a + b·c, or nothing when it overflows.
std::optional<std::uint64_t> AddProduct(std::uint64_t a, std::uint64_t b, std::uint64_t c)
{
    std::uint64_t product = 0, sum = 0;
    if (__builtin_mul_overflow(b, c, &product) || __builtin_add_overflow(a, product, &sum))
        return std::nullopt;
    return sum;
}

// The cache's body sections, in order, as the header sizes them.
struct Layout {
    std::uint64_t offsets, ends, inDegrees, nameOffsets, names, notes, total;
};

std::optional<Layout> LayoutOf(const Header& header)
{
    if (header.nodes > MaxNodes || header.directed > 1)
        return std::nullopt;
    Layout layout {};
    const std::uint64_t nodes = header.nodes;
    std::optional<std::uint64_t> at = AddProduct(sizeof(Header), nodes + 1, 8);
    if (!at)
        return std::nullopt;
    layout.offsets = sizeof(Header);
    layout.ends = *at;
    if (!(at = AddProduct(*at, header.edgeEnds, 4)))
        return std::nullopt;
    layout.inDegrees = *at;
    if (!(at = AddProduct(*at, header.directed ? nodes : 0, 4)))
        return std::nullopt;
    layout.nameOffsets = *at;
    if (!(at = AddProduct(*at, nodes + 1, 8)))
        return std::nullopt;
    layout.names = *at;
    if (!(at = AddProduct(*at, header.nameBytes, 1)))
        return std::nullopt;
    layout.notes = *at;
    if (!(at = AddProduct(*at, header.noteBytes, 1)))
        return std::nullopt;
    layout.total = *at;
    return layout;
}

// Reads the cache's sections one after another into memory, hashing as it
// goes, counting the bytes and looking at the cancel flag between pieces.
class CacheReader {
public:
    CacheReader(int fd, const ReadControl& control, std::uint64_t at)
        : m_fd(fd)
        , m_control(control)
        , m_at(at)
        , m_state(XXH3_createState())
    {
        if (!m_state)
            throw std::bad_alloc();
        XXH3_64bits_reset(m_state.get());
    }

    bool Read(void* target, std::uint64_t count)
    {
        auto* bytes = static_cast<char*>(target);
        while (count > 0) {
            if (m_control.cancel && m_control.cancel->load())
                throw GraphWorkStopped();
            const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, Piece));
            if (!ReadAt(m_fd, bytes, piece, m_at))
                return false;
            XXH3_64bits_update(m_state.get(), bytes, piece);
            if (m_control.bytes)
                m_control.bytes->fetch_add(static_cast<std::int64_t>(piece));
            bytes += piece;
            count -= piece;
            m_at += piece;
        }
        return true;
    }
    std::uint64_t Hash() const { return XXH3_64bits_digest(m_state.get()); }

private:
    struct Free {
        void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
    };
    int m_fd;
    ReadControl m_control;
    std::uint64_t m_at;
    std::unique_ptr<XXH3_state_t, Free> m_state;
};

bool Ascending(const std::vector<std::uint64_t>& offsets, std::uint64_t last)
{
    if (offsets.front() != 0 || offsets.back() != last)
        return false;
    for (std::size_t i = 1; i < offsets.size(); ++i)
        if (offsets[i] < offsets[i - 1])
            return false;
    return true;
}

// Room for `count` values whose pages, where the system allows, are huge
// ones: a large cache is read into fresh memory, whose first touch of each
// small page costs more than the copy into it.
template <typename T>
void Allocate(std::vector<T>& values, std::uint64_t count)
{
    values.reserve(count);
    constexpr std::uintptr_t Huge = 2 << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(values.data()) + Huge - 1) & ~(Huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(values.data() + count)) & ~(Huge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    values.resize(count);
}

// A keyed hash of a pair of ids: the key drawn afresh at every reading, so
// that no cache can be made to fit the sums below.
std::uint64_t Mixed(std::uint64_t pair, std::uint64_t key)
{
    std::uint64_t x = pair ^ key;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint64_t FreshKey()
{
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// Whether ascending lists of ids below the node count are a graph a file
// can make: no node among those it sees itself (the readers drop
// self-loops); undirected, every tie in both ends' lists; directed, each
// node's in-degree the number of lists it stands in. One pass in the
// order of the memory: each tie adds a keyed hash of (node, other) to one
// sum and of (other, node) to another, which agree when every tie stands
// in both lists (a list without its partner tie makes them differ unless
// the hashes of a key drawn afresh happen to cancel, a chance of 2^-64); a
// directed graph's in-degrees are weighed against the ends the same way.
// The cores the checks are shared among.
unsigned CheckParts()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// The nodes of part `part` of `parts`, cut where the lists hold about as
// many ends each.
std::pair<std::uint32_t, std::uint32_t> NodeRange(const Adjacency& graph, unsigned part, unsigned parts)
{
    const auto cut = [&](unsigned k) {
        if (k == parts)
            return graph.Nodes();
        const std::uint64_t target = graph.seenBy.size() * k / parts;
        return static_cast<std::uint32_t>(std::lower_bound(graph.offsets.begin(), graph.offsets.end() - 1, target) - graph.offsets.begin());
    };
    return { cut(part), cut(part + 1) };
}

bool Consistent(const Adjacency& graph)
{
    const std::uint32_t* ends = graph.seenBy.data();
    const std::uint64_t key = FreshKey();
    // Sums are sums in any order: each part adds its own, on a core of its own.
    const unsigned parts = CheckParts();
    std::vector<std::uint64_t> forths(parts, 0), backs(parts, 0);
    std::atomic<bool> loop { false };
    InParallel(parts, [&](unsigned part) {
        const auto [first, last] = NodeRange(graph, part, parts);
        std::uint64_t forth = 0, back = 0;
        for (std::uint32_t node = first; node < last; ++node) {
            const std::uint64_t high = static_cast<std::uint64_t>(node) << 32;
            for (std::uint64_t at = graph.offsets[node]; at < graph.offsets[node + 1]; ++at) {
                const std::uint32_t other = ends[at];
                if (other == node)
                    loop = true;
                if (graph.directed) {
                    forth += Mixed(other, key);
                } else {
                    forth += Mixed(high | other, key);
                    back += Mixed((static_cast<std::uint64_t>(other) << 32) | node, key);
                }
            }
        }
        if (graph.directed)
            for (std::uint32_t node = first; node < last; ++node)
                back += Mixed(node, key) * graph.inDegree[node];
        forths[part] = forth;
        backs[part] = back;
    });
    std::uint64_t forth = 0, back = 0;
    for (unsigned part = 0; part < parts; ++part) {
        forth += forths[part];
        back += backs[part];
    }
    return !loop && forth == back;
}

// Whether every name is text and no two nodes share one: the names'
// hashes sorted, and only names of equal hashes compared.
bool NamesDistinct(const std::string& names, const std::vector<std::uint64_t>& offsets)
{
    const std::size_t count = offsets.size() - 1;
    const auto name = [&](std::uint32_t node) { return std::string_view(names.data() + offsets[node], offsets[node + 1] - offsets[node]); };
    // Each part hashes its nodes into buckets by the hashes' top bits; each
    // bucket is then sorted on its own, and only equal hashes compared.
    const unsigned parts = CheckParts();
    constexpr unsigned Buckets = 64;
    using Hashed = std::pair<std::uint64_t, std::uint32_t>;
    std::vector<std::vector<std::vector<Hashed>>> byPart(parts, std::vector<std::vector<Hashed>>(Buckets));
    std::atomic<bool> good { true };
    // (Memory that runs out on a core makes the cache unusable, not the
    // program end: the file is then read afresh.)
    InParallel(parts, [&](unsigned part) {
        const std::size_t first = count * part / parts, last = count * (part + 1) / parts;
        try {
            for (std::size_t node = first; node < last; ++node) {
                const std::string_view text = name(static_cast<std::uint32_t>(node));
                if (!IsText(text)) {
                    good = false;
                    return;
                }
                const std::uint64_t hash = XXH3_64bits(text.data(), text.size());
                byPart[part][hash >> 58].emplace_back(hash, static_cast<std::uint32_t>(node));
            }
        } catch (const std::bad_alloc&) {
            good = false;
        }
    });
    if (!good)
        return false;
    InParallel(Buckets, [&](unsigned bucket) {
        std::vector<Hashed> hashes;
        try {
            for (unsigned part = 0; part < parts; ++part)
                hashes.insert(hashes.end(), byPart[part][bucket].begin(), byPart[part][bucket].end());
        } catch (const std::bad_alloc&) {
            good = false;
            return;
        }
        std::sort(hashes.begin(), hashes.end());
        for (std::size_t i = 1; i < hashes.size(); ++i)
            for (std::size_t j = i; j-- > 0 && hashes[j].first == hashes[i].first;)
                if (name(hashes[j].second) == name(hashes[i].second))
                    good = false;
    });
    return good;
}

// The adjacency's half of the cache: false when its checksum fails or the
// lists make no graph. The checksum finds damage; that the lists make a
// graph (ids below the node count, each list ascending) is checked as well,
// so that no cache, however made, can lead a run astray.
bool LoadAdjacency(int fd, const Header& header, const Layout& layout, const ReadControl& control, Adjacency& graph)
{
    CacheReader reader(fd, control, layout.offsets);
    graph.directed = header.directed != 0;
    Allocate(graph.offsets, header.nodes + 1);
    Allocate(graph.seenBy, header.edgeEnds);
    Allocate(graph.inDegree, graph.directed ? header.nodes : 0);
    if (!reader.Read(graph.offsets.data(), graph.offsets.size() * 8) || !reader.Read(graph.seenBy.data(), graph.seenBy.size() * 4)
        || !reader.Read(graph.inDegree.data(), graph.inDegree.size() * 4) || reader.Hash() != header.adjacencyHash)
        return false;
    if (!Ascending(graph.offsets, header.edgeEnds))
        return false;
    // Every list ascends when the places where the ends do not rise are
    // just the starts of lists that do not rise over their predecessor's
    // last end: counted over the whole array (which vectorises), then at
    // the lists' starts.
    // Each part counts its own stretch of the ends and its own lists' starts.
    const std::uint32_t* ends = graph.seenBy.data();
    const std::uint64_t count = header.edgeEnds;
    const unsigned parts = CheckParts();
    std::vector<std::uint32_t> highs(parts, 0);
    std::vector<std::int64_t> fallsOf(parts, 0);
    InParallel(parts, [&](unsigned part) {
        const std::uint64_t first = count * part / parts, last = count * (part + 1) / parts;
        std::uint32_t high = 0;
        std::int64_t falls = 0;
        for (std::uint64_t at = first; at < last; ++at) {
            high = std::max(high, ends[at]);
            if (at + 1 < count)
                falls += ends[at + 1] <= ends[at] ? 1 : 0;
        }
        const std::uint64_t firstNode = std::max<std::uint64_t>(1, header.nodes * part / parts), lastNode = header.nodes * (part + 1) / parts;
        for (std::uint64_t node = firstNode; node < lastNode; ++node) {
            const std::uint64_t start = graph.offsets[node];
            if (start > 0 && start < count && ends[start] <= ends[start - 1])
                --falls;
        }
        highs[part] = high;
        fallsOf[part] = falls;
    });
    std::int64_t falls = 0;
    for (unsigned part = 0; part < parts; ++part)
        falls += fallsOf[part];
    if (count > 0 && *std::max_element(highs.begin(), highs.end()) >= header.nodes)
        return false;
    if (falls != 0)
        return false;
    return Consistent(graph);
}

// The names' half: false when its checksum fails or it holds no names.
bool LoadNames(int fd, const Header& header, const Layout& layout, const ReadControl& control, GraphFile& file)
{
    CacheReader reader(fd, control, layout.nameOffsets);
    std::vector<std::uint64_t> offsets;
    Allocate(offsets, header.nodes + 1);
    std::string names(header.nameBytes, '\0');
    std::string notes(header.noteBytes, '\0');
    if (!reader.Read(offsets.data(), offsets.size() * 8) || !reader.Read(names.data(), names.size()) || !reader.Read(notes.data(), notes.size())
        || reader.Hash() != header.namesHash || !Ascending(offsets, header.nameBytes))
        return false;
    for (std::size_t at = 0; at < notes.size();) {
        std::uint32_t length = 0;
        if (notes.size() - at < sizeof length)
            return false;
        std::memcpy(&length, notes.data() + at, sizeof length);
        at += sizeof length;
        if (notes.size() - at < length)
            return false;
        file.notes.emplace_back(notes, at, length);
        at += length;
    }
    // Names as a file gives them: text, and each node its own.
    if (!NamesDistinct(names, offsets))
        return false;
    for (const std::string& note : file.notes)
        if (!IsText(note))
            return false;
    file.names.resize(header.nodes);
    const unsigned parts = CheckParts();
    std::atomic<bool> made { true };
    InParallel(parts, [&](unsigned part) {
        try {
            for (std::uint64_t node = header.nodes * part / parts; node < header.nodes * (part + 1) / parts; ++node)
                file.names[node].assign(names.data() + offsets[node], offsets[node + 1] - offsets[node]);
        } catch (const std::bad_alloc&) {
            made = false;
        }
    });
    return made;
}

enum class Found { Usable,
    Missing,
    NotACache,
    Stale,
    Damaged,
    NameTooLong };

struct Loaded {
    Found found = Found::Missing;
    GraphFile file;
};

// The cache at `cachePath` if it is one of this file as it is now.
// The most a graph file of this size can hold, so that a cache made up
// for it (10^8 nodes for a file of 16 bytes) is never believed: an edge end
// takes at least two bytes of text (a tie "a b" and its line break give
// two), and so does a node, but where the format declares its nodes
// (Pajek's *Vertices, Matrix Market's size line) or the file is
// compressed, only the edge ends are bounded, or nothing.
struct Bounds {
    std::uint64_t nodes = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t edgeEnds = std::numeric_limits<std::uint64_t>::max();
};

Bounds BoundsOf(const std::string& path, const Header& key, GraphFormat format)
{
    Bounds bounds;
    if (IsCompressedFile(path))
        return bounds;
    const GraphFormat named = format == GraphFormat::Detect ? GraphFormatOf(path) : format;
    // A tie takes at least a byte of the file; graph-tool's binary one
    // writes an undirected tie's two ends in one byte.
    bounds.edgeEnds = named == GraphFormat::GraphTool ? 2 * key.size : key.size;
    if (named != GraphFormat::Pajek && named != GraphFormat::MatrixMarket && named != GraphFormat::Detect)
        bounds.nodes = key.size;
    return bounds;
}

Loaded Load(const std::string& cachePath, const Header& key, const Bounds& bounds, const ReadControl& control)
{
    Loaded loaded;
    const Descriptor cache(OpenForReading(cachePath));
    struct stat info {};
    if (cache.Get() < 0) {
        loaded.found = errno == ENOENT ? Found::Missing : errno == ENAMETOOLONG ? Found::NameTooLong
                                                                                : Found::NotACache;
        return loaded;
    }
    Header header {};
    if (::fstat(cache.Get(), &info) != 0 || !S_ISREG(info.st_mode) || !ReadAt(cache.Get(), &header, sizeof header, 0)
        || std::memcmp(header.magic, Magic, sizeof Magic) != 0) {
        loaded.found = Found::NotACache;
        return loaded;
    }
    loaded.found = Found::Stale;
    if (header.version != Version || header.byteOrder != ByteOrder)
        return loaded;
    loaded.found = Found::Damaged;
    if (header.headerHash != HeaderHash(header))
        return loaded;
    const std::optional<Layout> layout = LayoutOf(header);
    if (!layout || layout->total != static_cast<std::uint64_t>(info.st_size) || header.nodes > bounds.nodes || header.edgeEnds > bounds.edgeEnds)
        return loaded;
    if (!SameSource(header, key)) {
        loaded.found = Found::Stale;
        return loaded;
    }

    const std::uint64_t nodes = header.nodes;
    CheckMemory(layout->total + nodes * sizeof(std::string), "reading the graph cache " + cachePath, "use a smaller graph or a machine with more memory");
    GraphFile& file = loaded.file;
    // The adjacency here, the names beside it: each half has its own
    // checksum, so the two are read and checked at once.
    std::exception_ptr namesFailed;
    bool namesRead = false;
    std::thread names([&] {
        try {
            namesRead = LoadNames(cache.Get(), header, *layout, control, file);
        } catch (...) {
            namesFailed = std::current_exception();
        }
    });
    bool graphRead = false;
    try {
        graphRead = LoadAdjacency(cache.Get(), header, *layout, control, file.graph);
    } catch (...) {
        names.join();
        throw;
    }
    names.join();
    if (namesFailed)
        std::rethrow_exception(namesFailed);
    if (!graphRead || !namesRead)
        return loaded;
    file.dropped.selfLoops = header.selfLoops;
    file.dropped.repeated = header.repeated;
    file.peakBytes = layout->total + nodes * sizeof(std::string) + RunBytes(nodes);
    loaded.found = Found::Usable;
    return loaded;
}

using Out = std::function<void(std::string_view)>;

// Hands the cache's adjacency half to `out` in pieces.
void AdjacencyPart(const Adjacency& graph, const Out& out)
{
    const auto inPieces = [&out](const auto& values) {
        const std::string_view bytes(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(values[0]));
        for (std::size_t at = 0; at < bytes.size(); at += Piece)
            out(bytes.substr(at, Piece));
    };
    inPieces(graph.offsets);
    inPieces(graph.seenBy);
    inPieces(graph.inDegree);
}

// Hands the names' half to `out`, gathered into pieces.
void NamesPart(const GraphFile& file, const std::vector<std::string>& notes, const Out& out)
{
    std::string buffer;
    const auto add = [&](const void* bytes, std::size_t count) {
        buffer.append(static_cast<const char*>(bytes), count);
        if (buffer.size() >= Piece) {
            out(buffer);
            buffer.clear();
        }
    };
    std::uint64_t offset = 0;
    add(&offset, sizeof offset);
    for (const std::string& name : file.names) {
        offset += name.size();
        add(&offset, sizeof offset);
    }
    for (const std::string& name : file.names)
        add(name.data(), name.size());
    for (const std::string& note : notes) {
        const auto length = static_cast<std::uint32_t>(note.size());
        add(&length, sizeof length);
        add(note.data(), note.size());
    }
    if (!buffer.empty())
        out(buffer);
}

std::string SizeText(std::uint64_t bytes)
{
    return bytes < (1 << 20) ? std::to_string((bytes + 1023) >> 10) + " KB" : std::to_string((bytes + (1 << 19)) >> 20) + " MB";
}

}

std::string GraphCachePath(const std::string& path)
{
    return path + ".tolvane-cache";
}

GraphFile ReadGraphFileCached(const std::string& path, bool directed, const ReadControl& control, GraphFormat format)
{
    const std::string cachePath = GraphCachePath(path);
    const std::optional<Header> key = KeyOf(path, directed, format);
    // The cache keeps the graph, not the nodes' properties.
    if (!key || !control.nodeValues.empty())
        return ReadGraphFile(path, directed, control, format);

    Loaded loaded = Load(cachePath, *key, BoundsOf(path, *key, format), control);
    if (loaded.found == Found::Usable) {
        loaded.file.notes.push_back("read from its cache " + cachePath + " (the file is unchanged since it was made)");
        return std::move(loaded.file);
    }

    GraphFile file = ReadGraphFile(path, directed, control, format);
    if (loaded.found == Found::NameTooLong) {
        file.notes.push_back("no cache written: its name, the file's with .tolvane-cache, is too long for the file system");
        return file;
    }
    if (loaded.found == Found::NotACache) {
        file.notes.push_back(cachePath + " is no graph cache of this program: left as it is, no cache written");
        return file;
    }
    // A file changed while it was read is read again next time.
    const std::optional<Header> after = KeyOf(path, directed, format);
    if (!after || !SameSource(*after, *key)) {
        file.notes.push_back("the file changed while it was read: no cache written");
        return file;
    }
    if (file.names.size() != file.graph.Nodes()) {
        file.notes.push_back("this graph's nodes have no names to keep: no cache written");
        return file;
    }

    const std::vector<std::string> notes = file.notes;
    Header header = *key;
    header.nodes = file.graph.Nodes();
    header.directed = file.graph.directed ? 1 : 0;
    header.edgeEnds = file.graph.EdgeEnds();
    header.nameBytes = 0;
    for (const std::string& name : file.names)
        header.nameBytes += name.size();
    header.noteBytes = 0;
    for (const std::string& note : notes)
        header.noteBytes += sizeof(std::uint32_t) + note.size();
    header.selfLoops = file.dropped.selfLoops;
    header.repeated = file.dropped.repeated;
    const std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
    if (!state)
        throw std::bad_alloc();
    XXH3_64bits_reset(state.get());
    const Out hash = [&state](std::string_view bytes) { XXH3_64bits_update(state.get(), bytes.data(), bytes.size()); };
    AdjacencyPart(file.graph, hash);
    header.adjacencyHash = XXH3_64bits_digest(state.get());
    XXH3_64bits_reset(state.get());
    NamesPart(file, notes, hash);
    header.namesHash = XXH3_64bits_digest(state.get());
    header.headerHash = HeaderHash(header);

    const std::string why = loaded.found == Found::Stale ? "; the one there was made from another version of the file or with other options"
        : loaded.found == Found::Damaged                 ? "; the one there was damaged"
                                                         : "";
    try {
        WriteOutput(
            cachePath,
            [&](const std::function<void(std::string_view)>& out) {
                out(std::string_view(reinterpret_cast<const char*>(&header), sizeof header));
                AdjacencyPart(file.graph, out);
                NamesPart(file, notes, out);
            },
            Replace::Always);
        file.notes.push_back("its cache " + cachePath + " written (" + SizeText(LayoutOf(header)->total) + ")" + why
            + "; --graph-cache reads it instead of the file while the file is unchanged");
    } catch (const OutputError& error) {
        file.notes.push_back(std::string("no cache written: ") + error.what());
    }
    return file;
}

}
