#include "graph/GraphCache.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <xxhash.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tolvane::graph {
namespace {

std::string Slurp(const std::filesystem::path& path)
{
    // Binary mode keeps each byte as stored, which the offsets into a cache depend on. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void Spit(const std::filesystem::path& path, const std::string& bytes)
{
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the next reading. A link at the path is followed, not replaced.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The reading's result, notes aside (the cache adds one of its own).
void ExpectSameGraph(const GraphFile& got, const GraphFile& want, const std::string& what)
{
    EXPECT_EQ(got.graph.directed, want.graph.directed) << what;
    EXPECT_EQ(got.graph.offsets, want.graph.offsets) << what;
    EXPECT_EQ(got.graph.seenBy, want.graph.seenBy) << what;
    EXPECT_EQ(got.graph.inDegree, want.graph.inDegree) << what;
    EXPECT_EQ(got.names, want.names) << what;
    EXPECT_EQ(got.dropped.selfLoops, want.dropped.selfLoops) << what;
    // These counts cannot be worked out from the finished graph, so they match on a second reading
    // only if the cache carries them.
    EXPECT_EQ(got.dropped.repeated, want.dropped.repeated) << what;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    // Searching backwards from position 0 can match only at the start, so a long note is not
    // scanned.
    return text.rfind(start, 0) == 0;
}

std::string LastNote(const GraphFile& file)
{
    // Calling back() on an empty vector is undefined, hence the empty string for a reading without
    // notes.
    return file.notes.empty() ? std::string() : file.notes.back();
}

TEST(GraphCache, ASecondReadingIsTheFirstsFromItsCache)
{
    test::TempDir folder;
    struct Case {
        const char* name;
        const char* bytes;
        bool directed;
    };
    const Case cases[] = {
        // Names, a comment, a weight column (a note), a self-loop and a
        // repeated tie (dropped, counted).
        { "named.txt", "# friends\nann bob 1.5\nbob cy 2\ncy cy 1\nbob ann 3\nÅsa ann 1\n", false },
        { "directed.txt", "1 2\n2 3\n3 1\n3 4\n", true },
        { "ties.csv", "weight,to,from\n1,b,a\n2,c,b\n", false },
        { "pajek.net", "*Vertices 3\n1 \"x\"\n2 \"y\"\n3 \"z\"\n*Edges\n1 2\n2 3\n", false },
        { "lonely.txt", "a b\nc c\n", false },
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write(c.name, c.bytes).string();
        const GraphFile plain = ReadGraphFile(path, c.directed);
        const GraphFile first = ReadGraphFileCached(path, c.directed);
        EXPECT_TRUE(StartsWith(LastNote(first), "its cache " + path + ".tolvane-cache written")) << c.name << ": " << LastNote(first);
        // The same call with nothing changed in between: the cache the first reading left must now
        // serve.
        const GraphFile second = ReadGraphFileCached(path, c.directed);
        EXPECT_TRUE(StartsWith(LastNote(second), "read from its cache")) << c.name << ": " << LastNote(second);
        ExpectSameGraph(first, plain, c.name);
        ExpectSameGraph(second, plain, c.name);
        // The reading's own notes come back with it.
        std::vector<std::string> notes = second.notes;
        notes.pop_back();
        EXPECT_EQ(notes, plain.notes) << c.name;
    }
}

// Header fields of the cache, by their place (8 bytes each after the magic).
constexpr std::size_t Field(int index)
{
    return 8 + 8 * static_cast<std::size_t>(index);
}
constexpr int Nodes = 9, AdjacencyHash = 16, NamesHash = 17, HeaderHashField = 18;
constexpr std::size_t HeaderBytes = Field(19);

std::uint64_t Get(const std::string& bytes, std::size_t at)
{
    std::uint64_t value = 0;
    // Copied rather than read through a cast pointer, as the string's buffer need not be aligned
    // for 8 bytes. The caller keeps at + 8 within the bytes.
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}
void Set(std::string& bytes, std::size_t at, std::uint64_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A cache changed as someone who knows its layout would: the adjacency's
// fourth end set to `end`, and both checksums made to fit.
std::string Forged(std::string bytes, std::uint32_t end, std::size_t at = 3)
{
    const std::uint64_t nodes = Get(bytes, Field(Nodes));
    // The 4-byte ends follow nodes + 1 offsets of 8 bytes. For six nodes they start at 160 + 56 =
    // 216, so the fourth is at 228.
    const std::size_t ends = HeaderBytes + (nodes + 1) * 8;
    std::memcpy(bytes.data() + ends + at * 4, &end, sizeof end);
    // Offsets, then as many ends as field 11 says, then 4 bytes a node if field 10 is not zero.
    // The ring's offsets and twelve ends take 56 + 48 = 104 bytes.
    const std::size_t adjacency = (nodes + 1) * 8 + Get(bytes, Field(11)) * 4 + (Get(bytes, Field(10)) ? nodes * 4 : 0);
    Set(bytes, Field(AdjacencyHash), XXH3_64bits(bytes.data() + HeaderBytes, adjacency));
    // Must come after the adjacency's checksum is set: that one lies in field 16, among the 152
    // bytes hashed here.
    Set(bytes, Field(HeaderHashField), XXH3_64bits(bytes.data(), Field(HeaderHashField)));
    return bytes;
}

// The same for the names: the first node's name (one byte) set to `c`, and
// the names' checksum and the header's made to fit.
std::string ForgedName(std::string bytes, char c)
{
    const std::uint64_t nodes = Get(bytes, Field(Nodes));
    const std::size_t adjacency = (nodes + 1) * 8 + Get(bytes, Field(11)) * 4 + (Get(bytes, Field(10)) ? nodes * 4 : 0);
    const std::size_t names = HeaderBytes + adjacency;
    bytes[names + (nodes + 1) * 8] = c;
    Set(bytes, Field(NamesHash), XXH3_64bits(bytes.data() + names, bytes.size() - names));
    Set(bytes, Field(HeaderHashField), XXH3_64bits(bytes.data(), Field(HeaderHashField)));
    return bytes;
}

TEST(GraphCache, AStaleOrDamagedCacheIsNeverRead)
{
    // A ring of six: node i tied to i + 1; the adjacency's ends, node by
    // node, are 1 5 | 0 2 | 1 3 | …, so the fourth end (node 1's second) is 2.
    const std::string ring = "0 1\n1 2\n2 3\n3 4\n4 5\n5 0\n";
    struct Case {
        const char* what;
        bool directed;  // how the second reading reads
        std::function<void(const std::filesystem::path& file, const std::filesystem::path& cache)> change;
        const char* why;  // the note's reason, empty for none (a changed file)
    };
    const Case cases[] = {
        { "a tie added", false, [](const auto& file, const auto&) { std::ofstream(file, std::ios::app) << "0 3\n"; }, "another version" },
        { "the same size and time, other ties", false,
            [](const auto& file, const auto&) {
                struct stat before {};
                ::stat(file.c_str(), &before);
                Spit(file, "0 1\n1 2\n2 3\n3 4\n4 5\n5 1\n");
                const struct timespec times[2] = { before.st_atim, before.st_mtim };
                ::utimensat(AT_FDCWD, file.c_str(), times, 0);
            },
            "another version" },
        { "read as directed", true, [](const auto&, const auto&) {}, "another version" },
        { "a byte of the adjacency damaged", false,
            [](const auto&, const auto& cache) {
                std::string bytes = Slurp(cache);
                bytes[HeaderBytes + 60] ^= 0x10;
                Spit(cache, bytes);
            },
            "damaged" },
        { "a name damaged", false,
            [](const auto&, const auto& cache) {
                std::string bytes = Slurp(cache);
                bytes[bytes.size() - 2] ^= 0x01;
                Spit(cache, bytes);
            },
            "damaged" },
        { "cut short", false, [](const auto&, const auto& cache) { ::truncate(cache.c_str(), static_cast<off_t>(std::filesystem::file_size(cache) - 5)); },
            "damaged" },
        { "the header damaged", false,
            [](const auto&, const auto& cache) {
                std::string bytes = Slurp(cache);
                Set(bytes, Field(Nodes), 1u << 31);
                Spit(cache, bytes);
            },
            "damaged" },
        { "an id beyond the nodes, checksums fitted", false, [](const auto&, const auto& cache) { Spit(cache, Forged(Slurp(cache), 6)); }, "damaged" },
        { "a list out of order, checksums fitted", false, [](const auto&, const auto& cache) { Spit(cache, Forged(Slurp(cache), 0)); }, "damaged" },
        // Lists in order with ids in range, checksums fitted, but no graph a
        // file makes: node 1 sees 3 while 3 does not see 1; node 1 sees itself.
        { "a tie in one list only, checksums fitted", false, [](const auto&, const auto& cache) { Spit(cache, Forged(Slurp(cache), 3)); }, "damaged" },
        { "a self-loop, checksums fitted", false, [](const auto&, const auto& cache) { Spit(cache, Forged(Slurp(cache), 1)); }, "damaged" },
        // Names that no file gives (the ring's are "0" … "5").
        { "a name with NUL, checksum fitted", false, [](const auto&, const auto& cache) { Spit(cache, ForgedName(Slurp(cache), '\0')); }, "damaged" },
        { "a name of invalid UTF-8, checksum fitted", false, [](const auto&, const auto& cache) { Spit(cache, ForgedName(Slurp(cache), '\xff')); }, "damaged" },
        { "two nodes of one name, checksum fitted", false, [](const auto&, const auto& cache) { Spit(cache, ForgedName(Slurp(cache), '1')); }, "damaged" },
        // 10^8 nodes for a file of 24 bytes, the cache as long as its header
        // says (a sparse file) and its checksum fitted: refused unread.
        { "more nodes than the file can hold", false,
            [](const auto&, const auto& cache) {
                std::string bytes = Slurp(cache).substr(0, HeaderBytes);
                const std::uint64_t nodes = 100'000'000;
                const std::uint64_t size = HeaderBytes + (nodes + 1) * 8 + Get(bytes, Field(11)) * 4 + (nodes + 1) * 8 + Get(bytes, Field(12)) + Get(bytes, Field(13));
                Set(bytes, Field(Nodes), nodes);
                Set(bytes, Field(HeaderHashField), XXH3_64bits(bytes.data(), Field(HeaderHashField)));
                Spit(cache, bytes);
                ASSERT_EQ(::truncate(cache.c_str(), static_cast<off_t>(size)), 0);
            },
            "damaged" },
    };
    for (const Case& c : cases) {
        test::TempDir folder;
        const auto file = folder.Write("ring.txt", ring);
        const auto cache = std::filesystem::path(GraphCachePath(file.string()));
        ReadGraphFileCached(file.string(), false);
        ASSERT_TRUE(std::filesystem::exists(cache)) << c.what;
        c.change(file, cache);

        const GraphFile read = ReadGraphFileCached(file.string(), c.directed);
        ExpectSameGraph(read, ReadGraphFile(file.string(), c.directed), c.what);
        const std::string note = LastNote(read);
        EXPECT_TRUE(StartsWith(note, "its cache " + cache.string() + " written")) << c.what << ": " << note;
        EXPECT_NE(note.find(c.why), std::string::npos) << c.what << ": " << note;
        // Written anew, it is read the next time.
        EXPECT_TRUE(StartsWith(LastNote(ReadGraphFileCached(file.string(), c.directed)), "read from its cache")) << c.what;
    }
}

TEST(GraphCache, AForgedDirectedCacheMustCountItsInDegrees)
{
    // A directed ring of four; two in-degrees moved (their sum kept), the
    // checksums fitted: a run on it would end at 25 % instead of 75 %.
    test::TempDir folder;
    const auto file = folder.Write("ring.txt", "0 1\n1 2\n2 3\n3 0\n");
    const auto cache = std::filesystem::path(GraphCachePath(file.string()));
    ReadGraphFileCached(file.string(), true);
    std::string bytes = Slurp(cache);
    const std::uint64_t nodes = Get(bytes, Field(Nodes));
    ASSERT_EQ(Get(bytes, Field(10)), 1u);
    const std::size_t degrees = HeaderBytes + (nodes + 1) * 8 + Get(bytes, Field(11)) * 4;
    const std::uint32_t moved[2] = { 2, 0 };
    std::memcpy(bytes.data() + degrees, moved, sizeof moved);
    const std::size_t adjacency = (nodes + 1) * 8 + Get(bytes, Field(11)) * 4 + nodes * 4;
    Set(bytes, Field(AdjacencyHash), XXH3_64bits(bytes.data() + HeaderBytes, adjacency));
    Set(bytes, Field(HeaderHashField), XXH3_64bits(bytes.data(), Field(HeaderHashField)));
    Spit(cache, bytes);
    const GraphFile read = ReadGraphFileCached(file.string(), true);
    ExpectSameGraph(read, ReadGraphFile(file.string(), true), "in-degrees moved");
    EXPECT_NE(LastNote(read).find("damaged"), std::string::npos) << LastNote(read);
}

TEST(GraphCache, NothingButItsOwnCacheIsReplaced)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& cache)> place;
        const char* note;
    };
    const Case cases[] = {
        { "a file of the user's", [](const auto& cache) { Spit(cache, "my notes\n"); }, "is no graph cache of this program: left as it is" },
        { "a folder", [](const auto& cache) { std::filesystem::create_directory(cache); }, "is no graph cache of this program" },
        { "a FIFO", [](const auto& cache) { ::mkfifo(cache.c_str(), 0600); }, "is no graph cache of this program" },
        { "a link to nothing", [](const auto& cache) { std::filesystem::create_symlink("nowhere", cache); }, "no cache written: " },
        { "a link to a file of the user's",
            [](const auto& cache) {
                Spit(cache.parent_path() / "precious", "keep me\n");
                std::filesystem::create_symlink("precious", cache);
            },
            "is no graph cache of this program" },
    };
    for (const Case& c : cases) {
        test::TempDir folder;
        const auto file = folder.Write("g.txt", "a b\nb c\n");
        const auto cache = std::filesystem::path(GraphCachePath(file.string()));
        c.place(cache);
        const auto before = std::filesystem::symlink_status(cache).type();
        const std::string bytes = std::filesystem::is_regular_file(cache) ? Slurp(cache) : std::string();

        const GraphFile read = ReadGraphFileCached(file.string(), false);
        ExpectSameGraph(read, ReadGraphFile(file.string(), false), c.what);
        EXPECT_NE(LastNote(read).find(c.note), std::string::npos) << c.what << ": " << LastNote(read);
        EXPECT_EQ(std::filesystem::symlink_status(cache).type(), before) << c.what;
        if (!bytes.empty()) {
            EXPECT_EQ(Slurp(cache), bytes) << c.what;
        }
    }
    // A file whose name leaves no room for the cache's ending: read, and
    // said so (once "no graph cache of this program" of a file not there).
    {
        test::TempDir folder;
        const auto file = folder.Write(std::string(249, 'g') + ".txt", "a b\nb c\n");
        const GraphFile read = ReadGraphFileCached(file.string(), false);
        ExpectSameGraph(read, ReadGraphFile(file.string(), false), "a long name");
        EXPECT_NE(LastNote(read).find("its name, the file's with .tolvane-cache, is too long"), std::string::npos) << LastNote(read);
    }
    // No cache for a file that is none (the reading refuses it as always).
    test::TempDir folder;
    EXPECT_THROW(ReadGraphFileCached((folder.Path() / "missing.txt").string(), false), GraphFileError);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing.txt.tolvane-cache"));
}

}
}
