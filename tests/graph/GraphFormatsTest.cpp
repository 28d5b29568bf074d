#include "graph/GraphFiles.h"
#include "graph/Memory.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace tolvane::graph {
namespace {

GraphFile Read(const test::TempDir& folder, const std::string& name, bool directed = false, GraphFormat format = GraphFormat::Detect)
{
    return ReadGraphFile((folder.Path() / name).string(), directed, {}, format);
}

// The message reading `name` is refused with.
std::string Refusal(const test::TempDir& folder, const std::string& name, GraphFormat format = GraphFormat::Detect)
{
    try {
        Read(folder, name, false, format);
    } catch (const GraphFileError& error) {
        return error.what();
    }
    return "(read)";
}

TEST(GraphFormats, MatrixMarketBySizeAndSymmetry)
{
    test::TempDir folder;
    // Symmetric: the lower triangle stands for both; nodes are numbered as
    // the matrix numbers them, a diagonal entry is a self-loop dropped.
    folder.Write("s.mtx", "%%MatrixMarket matrix coordinate pattern symmetric\n% the triangle 1 2 3, and 4 alone\n4 4 4\n2 1\n3 1\n3 2\n3 3\n");
    const GraphFile symmetric = Read(folder, "s.mtx", true);
    EXPECT_FALSE(symmetric.graph.directed);
    EXPECT_EQ(symmetric.names, (std::vector<std::string> { "1", "2", "3", "4" }));
    EXPECT_EQ(symmetric.graph.Edges(), 3u);
    EXPECT_EQ(symmetric.graph.Degree(3), 0u);
    EXPECT_EQ(symmetric.dropped.selfLoops, 1u);
    EXPECT_EQ(symmetric.notes.size(), 1u);  // --directed is no use here
    // General: directed, whatever was asked; values ignored with a note.
    folder.Write("g.data", "%%MatrixMarket matrix coordinate real general\n3 3 2\n1 2 0.5\n2 3 -1e3\n");
    const GraphFile general = Read(folder, "g.data");
    EXPECT_TRUE(general.graph.directed);
    EXPECT_EQ(general.graph.Edges(), 2u);
    ASSERT_EQ(general.notes.size(), 1u);
    EXPECT_NE(general.notes[0].find("values are ignored"), std::string::npos);

    const std::pair<const char*, const char*> mistakes[] = {
        { "%%MatrixMarket matrix array real general\n2 2\n1\n0\n0\n1\n", "line 1: a dense (array) matrix" },
        { "%%MatrixMarket matrix coordinate pattern sideways\n", "line 1: an unknown symmetry 'sideways'" },
        { "%%MatrixMarket matrix coordinate pattern general\n3 3\n", "line 2: the size line must be ROWS COLUMNS ENTRIES" },
        { "%%MatrixMarket matrix coordinate pattern general\n3 3 2\n1 2\n1 4\n", "line 4: '1 4' is outside the 3 × 3 matrix" },
        { "%%MatrixMarket matrix coordinate pattern general\n3 3 1\n1 2\n2 3\n", "line 4: more entries than the 1 the size line declares" },
        { "%%MatrixMarket matrix coordinate pattern general\n3 3 3\n1 2\n", "declares 3 entries; the file holds 1" },
        { "%%MatrixMarket matrix coordinate pattern general\n0 3 1\n1 2\n", "line 2: the size line" },
        { "%%MatrixMarket matrix coordinate pattern general\n3 3 1\n1\n", "line 3: an entry must be ROW COLUMN" },
    };
    for (const auto& [text, message] : mistakes) {
        folder.Write("m.mtx", text);
        EXPECT_NE(Refusal(folder, "m.mtx").find(message), std::string::npos) << text << " → " << Refusal(folder, "m.mtx");
    }
    // The declared size is checked against the memory before it is taken.
    folder.Write("huge.mtx", "%%MatrixMarket matrix coordinate pattern general\n4000000000 4000000000 900000000000000\n1 2\n");
    try {
        Read(folder, "huge.mtx");
        ADD_FAILURE() << "a matrix of 9e14 entries was taken";
    } catch (const GraphMemoryError& error) {
        EXPECT_NE(std::string(error.what()).find("MB"), std::string::npos) << error.what();
    }
}

TEST(GraphFormats, EdgeListsAndCsvSayWhatTheyIgnoreAndWhereTheyFail)
{
    test::TempDir folder;
    // networkx's write_edgelist with data: a dictionary after the ends.
    folder.Write("nx.txt", "0 1 {'weight': 3}\n1 2 {'weight': 1}\n2 0\n");
    const GraphFile weighted = Read(folder, "nx.txt");
    EXPECT_EQ(weighted.graph.Edges(), 3u);
    ASSERT_EQ(weighted.notes.size(), 1u);
    EXPECT_NE(weighted.notes[0].find("2 lines have more columns than a tie's two ends (the first at line 1)"), std::string::npos) << weighted.notes[0];
    // A header names the ends wherever they stand; forced, a first line is
    // a header even when its names say nothing.
    folder.Write("h.csv", "when,to,from\n1999,b,a\n2000,c,b\n");
    const GraphFile header = Read(folder, "h.csv", true);
    EXPECT_EQ(header.names, (std::vector<std::string> { "a", "b", "c" }));
    EXPECT_EQ(header.graph.Degree(1), 1u);  // b hears a
    folder.Write("plain.txt", "left,right\nx,y\n");
    EXPECT_EQ(Read(folder, "plain.txt", false, GraphFormat::Csv).names, (std::vector<std::string> { "x", "y" }));
    EXPECT_EQ(Read(folder, "plain.txt").names, (std::vector<std::string> { "left", "right", "x", "y" }));
    // Blanks inside names keep a line with commas whitespace-separated.
    folder.Write("blank.txt", "a,b c\nc d\n");
    EXPECT_EQ(Read(folder, "blank.txt").names, (std::vector<std::string> { "a,b", "c", "d" }));

    const std::pair<const char*, const char*> mistakes[] = {
        { "source,target\nx\n", "line 2: 1 column; the ties' ends are in columns 1 and 2" },
        { "a,b\n\"c,d\n", "line 2: a quoted name without its closing quote on its line (a name holds no line break)" },
        // Closed on the next line: the name would hold a line break.
        { "a,b\n\"c\nd\",e\n", "line 2: a quoted name without its closing quote on its line (a name holds no line break)" },
        { "a,b\nc,\n", "line 2: an empty name" },
        { "x y\nz\n", "line 2: one name" },
        { "% only comments\n# and more\n", "no edges" },
    };
    for (const auto& [text, message] : mistakes) {
        folder.Write("bad.txt", text);
        EXPECT_NE(Refusal(folder, "bad.txt").find(message), std::string::npos) << text << " → " << Refusal(folder, "bad.txt");
    }
    // Lines as long as a line may be, and longer, across the reader's
    // blocks, with and without a last line break: each ends.
    const std::string longest(MaxGraphLine, 'c');
    const std::pair<std::string, std::string> lengths[] = {
        { "a b\n" + longest, "line 2: one name" },
        { "a b\n" + longest + "\n", "line 2: one name" },
        { "a b\n" + longest + "c\nd e\n", "line 2: a line longer than 1 MB" },
        { "a b\nc " + longest.substr(2) + "\n" + "x\n", "line 3: one name" },
    };
    for (const auto& [text, message] : lengths) {
        folder.Write("long.txt", text);
        EXPECT_NE(Refusal(folder, "long.txt").find(message), std::string::npos) << text.size() << " → " << Refusal(folder, "long.txt");
    }
}

std::string Gzip(const std::string& text)
{
    z_stream stream {};
    EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, text.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string Xz(const std::string& text)
{
    std::string out(lzma_stream_buffer_bound(text.size()), '\0');
    std::size_t written = 0;
    EXPECT_EQ(lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                  reinterpret_cast<std::uint8_t*>(out.data()), &written, out.size()),
        LZMA_OK);
    out.resize(written);
    return out;
}

std::string Zstd(const std::string& text)
{
    // With the checksum of each frame, as the zstd command writes them.
    std::string out(ZSTD_compressBound(text.size()), '\0');
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    const std::size_t written = ZSTD_compress2(context, out.data(), out.size(), text.data(), text.size());
    ZSTD_freeCCtx(context);
    EXPECT_FALSE(ZSTD_isError(written));
    out.resize(written);
    return out;
}

std::string Bzip2(const std::string& text)
{
    std::string out(text.size() + text.size() / 100 + 700, '\0');
    unsigned int written = static_cast<unsigned int>(out.size());
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &written, const_cast<char*>(text.data()), static_cast<unsigned int>(text.size()), 9, 0, 0), BZ_OK);
    out.resize(written);
    return out;
}

TEST(GraphFormats, CompressedFilesReadAsWhatTheyHold)
{
    test::TempDir folder;
    // Long enough to cross the reader's pieces: a ring of 50,000 nodes.
    std::string ring;
    for (int i = 0; i < 50000; ++i)
        ring += "n" + std::to_string(i) + "\tn" + std::to_string((i + 1) % 50000) + "\t" + std::to_string(i * 7) + "\n";
    const std::string gml = "graph [\n node [ id 0 label \"x\" ]\n node [ id 1 label \"y\" ]\n edge [ source 0 target 1 ]\n]\n";
    using Compress = std::string (*)(const std::string&);
    const std::pair<const char*, Compress> kinds[] = { { "gzip", Gzip }, { "xz", Xz }, { "zstd", Zstd }, { "bzip2", Bzip2 } };
    for (const auto& [kind, compress] : kinds) {
        SCOPED_TRACE(kind);
        // By the first bytes, whatever the name.
        const std::string packed = compress(ring);
        folder.Write("ring.bin", packed);
        const GraphFile file = Read(folder, "ring.bin");
        EXPECT_EQ(file.graph.Nodes(), 50000u);
        EXPECT_EQ(file.graph.Edges(), 50000u);
        EXPECT_EQ(file.names.back(), "n49999");
        EXPECT_EQ(file.notes.size(), 1u);  // the third column
        EXPECT_TRUE(IsCompressedFile((folder.Path() / "ring.bin").string()));
        // A format igraph reads, through the same stream.
        folder.Write("g.gml.z", compress(gml));
        EXPECT_EQ(Read(folder, "g.gml.z").names, (std::vector<std::string> { "x", "y" }));
        // Two streams one after the other read as one file.
        folder.Write("two.bin", compress("a b\n") + compress("b c\n"));
        EXPECT_EQ(Read(folder, "two.bin").names, (std::vector<std::string> { "a", "b", "c" }));
        // Cut short or damaged: refused, never read as a smaller graph.
        folder.Write("cut.bin", packed.substr(0, packed.size() / 2));
        EXPECT_NE(Refusal(folder, "cut.bin").find("cut short"), std::string::npos) << Refusal(folder, "cut.bin");
        std::string damaged = packed;
        for (std::size_t i = damaged.size() / 3; i < damaged.size() / 3 + 64; ++i)
            damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
        folder.Write("damaged.bin", damaged);
        const std::string refusal = Refusal(folder, "damaged.bin");
        EXPECT_TRUE(refusal.find("damaged") != std::string::npos || refusal.find("no text") != std::string::npos) << refusal;
    }
    folder.Write("plain.txt", "a b\n");
    EXPECT_FALSE(IsCompressedFile((folder.Path() / "plain.txt").string()));
    // Line breaks unpacking to more than a thousand times their size before
    // any data (10 GB in 313 KB took a minute to say "no edges").
    folder.Write("blank.zst", Zstd(std::string(70 << 20, '\n')));
    EXPECT_NE(Refusal(folder, "blank.zst").find("unpacks to over a thousand times its size of blank lines"), std::string::npos) << Refusal(folder, "blank.zst");
    // A zstd frame that asks for a window of 256 MiB (as zstd --long makes
    // them) is said to be one, not "damaged".
    folder.Write("wide.zst", std::string("\x28\xb5\x2f\xfd\x00\x90\x01\x00\x00", 9));
    EXPECT_NE(Refusal(folder, "wide.zst").find("made with a window over 128 MiB"), std::string::npos) << Refusal(folder, "wide.zst");
}

// A token igraph's readers would take quadratic time over is refused with
// its line: a GML string, a GraphML comment, longer than the longest line
// an edge list may have.
TEST(GraphFormats, ATokenLongerThanALineIsRefusedWithItsLine)
{
    test::TempDir folder;
    const std::string huge(MaxGraphLine + 1, 'x');
    folder.Write("label.gml", "graph [\n node [ id 0 label \"" + huge + "\" ]\n node [ id 1 ]\n edge [ source 0 target 1 ]\n]\n");
    folder.Write("comment.graphml", "<?xml version=\"1.0\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n<!-- " + huge + " -->\n<graph edgedefault=\"undirected\"><node id=\"a\"/><node id=\"b\"/><edge source=\"a\" target=\"b\"/></graph></graphml>\n");
    EXPECT_NE(Refusal(folder, "label.gml").find("line 2: a string or word longer than 1 MB"), std::string::npos) << Refusal(folder, "label.gml");
    EXPECT_NE(Refusal(folder, "comment.graphml").find("line 3: text or markup longer than 1 MB"), std::string::npos) << Refusal(folder, "comment.graphml");
    // Long but within the bound, with blanks inside quotes: read.
    folder.Write("long.gml", "graph [\n node [ id 0 label \"" + std::string(1000, 'y') + " " + std::string(1000, 'z') + "\" ]\n node [ id 1 ]\n edge [ source 0 target 1 ]\n]\n");
    EXPECT_EQ(Read(folder, "long.gml").graph.Edges(), 1u);
}

// The networks in the box are the published ones: nodes, ties and the
// degrees the papers report.
TEST(GraphFormats, TheFamousNetworksAreThePublishedOnes)
{
    struct Case {
        const char* file;
        std::uint32_t nodes;
        std::uint64_t ties;
        std::vector<std::pair<std::string, std::uint32_t>> degrees;  // named nodes' degrees
        std::vector<std::uint32_t> sorted;                           // every degree, largest first (when given)
    };
    const Case cases[] = {
        { "karate.txt", 34, 78, { { "1", 16 }, { "34", 17 }, { "33", 12 }, { "12", 1 } },
            { 17, 16, 12, 10, 9, 6, 6, 5, 5, 5, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1 } },
        { "florentine.txt", 15, 20, { { "Medici", 6 }, { "Strozzi", 4 }, { "Guadagni", 4 }, { "Pazzi", 1 } },
            { 6, 4, 4, 3, 3, 3, 3, 3, 3, 2, 2, 1, 1, 1, 1 } },
        // The same club as SNAP writes lists (from 0, tabs, gzipped) and the
        // families as a symmetric Matrix Market file (the Medici are 9).
        { "karate-snap.txt.gz", 34, 78, { { "0", 16 }, { "33", 17 } },
            { 17, 16, 12, 10, 9, 6, 6, 5, 5, 5, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1 } },
        { "florentine.mtx", 15, 20, { { "9", 6 } }, { 6, 4, 4, 3, 3, 3, 3, 3, 3, 2, 2, 1, 1, 1, 1 } },
        { "lesmis.txt", 77, 254, { { "Valjean", 36 }, { "Gavroche", 22 }, { "Marius", 19 }, { "Javert", 17 }, { "Napoleon", 1 } }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const GraphFile file = ReadGraphFile(std::string(TOLVANE_EXAMPLES) + "/graphs/" + c.file, false);
        EXPECT_EQ(file.graph.Nodes(), c.nodes);
        EXPECT_EQ(file.graph.Edges(), c.ties);
        EXPECT_EQ(file.dropped.selfLoops + file.dropped.repeated, 0u);
        EXPECT_TRUE(file.notes.empty());
        for (const auto& [name, degree] : c.degrees) {
            const auto at = std::find(file.names.begin(), file.names.end(), name);
            ASSERT_NE(at, file.names.end()) << name;
            EXPECT_EQ(file.graph.Degree(static_cast<std::uint32_t>(at - file.names.begin())), degree) << name;
        }
        if (!c.sorted.empty()) {
            std::vector<std::uint32_t> degrees;
            for (std::uint32_t node = 0; node < file.graph.Nodes(); ++node)
                degrees.push_back(file.graph.Degree(node));
            std::sort(degrees.rbegin(), degrees.rend());
            EXPECT_EQ(degrees, c.sorted);
        }
    }
}

// graph-tool's binary files as Debian's graph-tool 2.45 wrote them (see
// graphs/make_gt.py), plain and compressed as catalogues serve them: every
// vertex, every tie graph-tool lists and nothing more, its property maps
// read past.
TEST(GraphFormats, GraphToolFilesAreTheGraphsGraphToolWrote)
{
    struct Case {
        const char* file;
        const char* ties;
        std::uint32_t nodes;
        bool directed;
    };
    const Case cases[] = {
        { "karate.gt", "karate-gt.ties", 34, false },
        { "karate.gt.gz", "karate-gt.ties", 34, false },
        { "karate.gt.zst", "karate-gt.ties", 34, false },
        { "arcs.gt", "arcs-gt.ties", 300, true },
        { "wide.gt.zst", "wide-gt.ties", 70000, false },
    };
    const std::string folder = TOLVANE_TEST_GRAPHS;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const GraphFile file = ReadGraphFile(folder + "/" + c.file, false);
        ASSERT_EQ(file.graph.Nodes(), c.nodes);
        EXPECT_EQ(file.graph.directed, c.directed);
        EXPECT_EQ(file.names[c.nodes - 1], std::to_string(c.nodes - 1));
        std::set<std::pair<std::uint32_t, std::uint32_t>> expected, read;
        const auto tie = [&](std::uint32_t u, std::uint32_t v) { return c.directed || u < v ? std::pair(u, v) : std::pair(v, u); };
        std::ifstream ties(folder + "/" + c.ties);
        for (std::uint32_t u, v; ties >> u >> v;)
            expected.insert(tie(u, v));
        for (std::uint32_t u = 0; u < file.graph.Nodes(); ++u)
            for (std::uint64_t i = file.graph.offsets[u]; i < file.graph.offsets[u + 1]; ++i)
                read.insert(tie(u, file.graph.seenBy[i]));
        EXPECT_EQ(read, expected);
        EXPECT_EQ(file.graph.Edges(), expected.size());
        EXPECT_EQ(file.notes, c.directed ? std::vector<std::string> { "graph-tool's file says its ties are directed: read as directed" } : std::vector<std::string> {});
    }
}

// The nodes' numbers a reading is asked for: graph-tool's vertex property,
// the same club's GraphML attribute as graph-tool wrote it, and a format
// that has none.
TEST(GraphFormats, NodesNumbersAreReadWhereTheFileHasThem)
{
    const std::string folder = TOLVANE_TEST_GRAPHS;
    ReadControl control;
    control.nodeValues = { "threshold" };
    std::vector<double> expected;
    for (int member = 0; member < 34; ++member)
        expected.push_back(10 + member);
    for (const char* name : { "karate.gt", "karate.gt.zst", "karate-gt.graphml" }) {
        SCOPED_TRACE(name);
        const GraphFile file = ReadGraphFile(folder + "/" + name, false, control);
        EXPECT_EQ(file.nodeValues.at("threshold"), expected);
        EXPECT_EQ(file.graph.Edges(), 78u);
    }
    try {
        ReadGraphFile(std::string(TOLVANE_EXAMPLES) + "/graphs/karate.txt", false, control);
        ADD_FAILURE();
    } catch (const GraphFileError& error) {
        EXPECT_NE(std::string(error.what()).find("no node property 'threshold': an edge list"), std::string::npos) << error.what();
    }
}

// The format's mistakes, each refused with where it lies; a big-endian file
// reads as the little-endian one.
TEST(GraphFormats, GraphToolFilesThatAreNotWholeAreRefused)
{
    // A file of the format, built byte by byte: "⛾ gt", version, byte
    // order, comment, directed, N, the lists (1-byte vertices), the maps.
    const auto number = [](std::uint64_t value, int width, bool big) {
        std::string bytes(static_cast<std::size_t>(width), '\0');
        for (int i = 0; i < width; ++i)
            bytes[static_cast<std::size_t>(big ? width - 1 - i : i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    const auto gt = [&](bool big, std::string tail) {
        std::string bytes = std::string("\xe2\x9b\xbe gt\x01") + (big ? '\x01' : '\x00');
        bytes += number(2, 8, big) + "hi" + '\x00' + number(3, 8, big);
        bytes += number(2, 8, big) + '\x01' + '\x02' + number(0, 8, big) + number(1, 8, big) + '\x00';
        return bytes + tail;
    };
    const std::string noMaps = number(0, 8, false);
    // A vertex map of doubles ("t"), then an edge map of strings ("w").
    const std::string maps = number(2, 8, false) + '\x01' + number(1, 8, false) + "t" + '\x04' + std::string(24, '\x00') + '\x02' + number(1, 8, false) + "w" + '\x06'
        + number(1, 8, false) + "a" + number(0, 8, false) + number(2, 8, false) + "bc";
    test::TempDir folder;
    folder.Write("little.gt", gt(false, noMaps));
    folder.Write("big.gt", gt(true, number(0, 8, true)));
    folder.Write("maps.gt", gt(false, maps));
    for (const char* name : { "little.gt", "big.gt", "maps.gt" }) {
        SCOPED_TRACE(name);
        const GraphFile file = Read(folder, name);
        EXPECT_EQ(file.graph.Nodes(), 3u);
        EXPECT_EQ(file.graph.Edges(), 2u);  // 0–1, 0–2, 2–0 (the same as 0–2, dropped)
        EXPECT_EQ(file.dropped.repeated, 1u);
    }
    const std::string full = gt(false, noMaps);
    struct Case {
        std::string bytes;
        const char* name;
        const char* refusal;
    };
    const Case cases[] = {
        { full.substr(0, full.size() - 3), "cut.gt", "cut.gt: cut short in the property maps at byte 59 (is the file whole?)" },
        { full.substr(0, 12), "header.gt", "header.gt: cut short in the comment at byte 12 (is the file whole?)" },
        { std::string(full).replace(6, 1, "\x02"), "version.gt", "version.gt: graph-tool's binary format of version 2; version 1 is read" },
        { std::string(full).replace(36, 1, "\x07"), "beyond.gt", "beyond.gt: vertex 0 has a neighbour 7, beyond its 3 vertices" },
        { full + "x", "trailing.gt", "trailing.gt: bytes after the last property map (at byte 62)" },
        { gt(false, maps.substr(0, 18) + '\x0f'), "type.gt", "type.gt: a property map of an unknown value type (15)" },
        { std::string("\xe2\x9b\xbe gt\x01\x00", 8) + number(0, 8, false) + '\x00' + number(5000000000, 8, false), "many.gt",
            "many.gt: 5000000000 vertices; at most 4294967294 are read" },
        { "plain text", "text.gt", "text.gt: not graph-tool's binary format (its first bytes are not \"⛾ gt\")" },
    };
    for (const Case& c : cases) {
        folder.Write(c.name, c.bytes);
        EXPECT_EQ(Refusal(folder, c.name), folder.Path().string() + "/" + c.refusal);
    }
}

// A large list read in blocks on several threads gives the nodes in the
// order they first appear, each name once, whatever mix of numbers and
// words they are: "7" and "007" are two names, a number first met far
// beyond the others and met again once they have grown is one node.
TEST(GraphFormats, ALargeListReadsAsItsLinesSay)
{
    test::TempDir folder;
    std::string text = "# a header\n% and KONECT's\n";
    std::vector<std::string> expected;
    std::vector<std::pair<std::string, std::string>> ties;
    std::uint64_t state = 12345;
    const auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    };
    const auto nameOf = [&](std::uint64_t r) -> std::string {
        switch (r % 6) {
        case 0:
            return std::to_string(r % 50000);
        case 1:
            return "0" + std::to_string(r % 300);  // a leading zero: a word
        case 2:
            return "w" + std::to_string(r % 40000);
        case 3:
            return std::to_string(90000000000ULL + r % 100);  // far beyond the table
        case 4:
            return std::to_string(r % 3000000);  // first met beyond the table, later within it
        default:
            return "\xC3\xA9" + std::to_string(r % 500);  // UTF-8
        }
    };
    for (int i = 0; i < 200000; ++i) {
        const std::string a = nameOf(next()), b = nameOf(next());
        text += a + (i % 3 == 0 ? "\t" : " ") + b + (i % 17 == 0 ? "\r\n" : "\n");
        if (i % 1000 == 0)
            text += "# a comment between\n\n";
        ties.emplace_back(a, b);
    }
    folder.Write("large.txt", text);
    const GraphFile file = Read(folder, "large.txt");
    // The names in order of first appearance, each once.
    std::unordered_map<std::string, std::uint32_t> ids;
    for (const auto& [a, b] : ties)
        for (const std::string& name : { a, b })
            if (ids.emplace(name, static_cast<std::uint32_t>(expected.size())).second)
                expected.push_back(name);
    EXPECT_EQ(file.names, expected);
    // Every tie where its line puts it.
    std::set<std::pair<std::uint32_t, std::uint32_t>> unique;
    std::uint64_t loops = 0;
    for (const auto& [a, b] : ties) {
        const std::uint32_t u = ids[a], v = ids[b];
        if (u == v) {
            ++loops;
            continue;
        }
        unique.emplace(std::min(u, v), std::max(u, v));
    }
    EXPECT_EQ(file.graph.Edges(), unique.size());
    EXPECT_EQ(file.dropped.selfLoops, loops);
    EXPECT_EQ(file.dropped.repeated, ties.size() - loops - unique.size());
    for (const auto& [u, v] : unique) {
        const auto first = file.graph.seenBy.begin() + static_cast<std::ptrdiff_t>(file.graph.offsets[u]);
        const auto last = file.graph.seenBy.begin() + static_cast<std::ptrdiff_t>(file.graph.offsets[u + 1]);
        ASSERT_TRUE(std::binary_search(first, last, v)) << file.names[u] << " " << file.names[v];
    }
    // A mistake deep in the file is named by its own line.
    text += "lonely\n";
    folder.Write("mistake.txt", text);
    const std::int64_t lines = std::count(text.begin(), text.end(), '\n');
    EXPECT_NE(Refusal(folder, "mistake.txt").find("line " + std::to_string(lines) + ": one name"), std::string::npos) << Refusal(folder, "mistake.txt");
}

}
}
