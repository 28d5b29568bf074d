#include "graph/Internal.h"
#include "graph/io/NameIds.h"
#include "graph/io/ReadAhead.h"
#include "model/Parallel.h"
#include <charconv>
#include <condition_variable>
#include <deque>
#include <functional>
#include <system_error>
#include <thread>
#include <unordered_map>

// Edge lists and CSV files, read in a pipeline over every core.

namespace tolvane::graph {

namespace detail {

// What one thread makes of its share of a block of lines: the two ends of
// each tie, lines with more columns, and the first mistake with its line
// (counted within the share).
struct ParsedLines {
    std::vector<std::pair<NameToken, NameToken>> ties;
    std::vector<std::uint32_t> tieLines;  // each tie's line, counted within the share
    std::deque<std::string> unquoted;     // names that were in quotes, copied out
    std::int64_t lines = 0;
    std::int64_t extraLines = 0, firstExtra = 0;
    std::size_t words = 0;  // ends that are no whole number
    std::int64_t errorLine = 0;
    std::string error;
};

// The layout the first line with data decided.
struct EdgeLayout {
    bool commas = false;
    std::size_t from = 0, to = 1, columns = 2;
    bool header = false;
};

// Reads the lines of `text` (whole lines) as ties.
void ParseLines(std::string_view text, const EdgeLayout& layout, ParsedLines& out)
{
    std::vector<std::string_view> fields;
    std::string unquoted;
    const std::size_t needed = std::max(layout.from, layout.to) + 1;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++out.lines;
        const auto fail = [&](std::string why) {
            out.errorLine = out.lines;
            out.error = std::move(why);
        };
        if (line.size() > MaxGraphLine) {
            fail("a line longer than " + std::to_string(MaxGraphLine >> 20) + " MB (is this a graph file?)");
            return;
        }
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') {
                fail("bytes that are no text (is this a graph file?)");
                return;
            }
        if (!IsText(line)) {
            fail("bytes that are no UTF-8 text (is this an edge list?)");
            return;
        }
        const std::string_view data = DataOf(line);
        if (data.empty())
            continue;
        std::string_view ends[2];
        std::size_t count = 0;
        if (!layout.commas && data.find('"') == std::string_view::npos) {
            // The common case: names apart by blanks, taken in place.
            for (std::size_t i = 0; i < data.size();) {
                while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r'))
                    ++i;
                if (i >= data.size())
                    break;
                const std::size_t begin = i;
                while (i < data.size() && data[i] != ' ' && data[i] != '\t' && data[i] != '\r')
                    ++i;
                if (count < 2)
                    ends[count] = data.substr(begin, i - begin);
                ++count;
            }
        } else {
            if (!SplitFields(data, layout.commas, fields, unquoted)) {
                fail("a quoted name without its closing quote on its line (a name holds no line break)");
                return;
            }
            count = fields.size();
            if (count >= needed) {
                for (int side = 0; side < 2; ++side) {
                    const std::string_view field = fields[side == 0 ? layout.from : layout.to];
                    // A name from quotes lives in `unquoted`, which the next
                    // line reuses: copied out.
                    const bool inPlace = field.empty() || (field.data() >= data.data() && field.data() < data.data() + data.size());
                    ends[side] = inPlace ? field : std::string_view(out.unquoted.emplace_back(field));
                }
            }
        }
        if (count < needed) {
            if (count == 1 && !layout.header)
                fail("one name; an edge is two node names");
            else
                fail(std::to_string(count) + (count == 1 ? " column" : " columns") + "; the ties' ends are in columns " + std::to_string(layout.from + 1)
                    + " and " + std::to_string(layout.to + 1));
            return;
        }
        if (ends[0].empty() || ends[1].empty()) {
            fail("an empty name; an edge is two node names");
            return;
        }
        if (count > layout.columns && out.extraLines++ == 0)
            out.firstExtra = out.lines;
        out.ties.emplace_back(Token(ends[0]), Token(ends[1]));
        out.words += !out.ties.back().first.numeric + !out.ties.back().second.numeric;
        out.tieLines.push_back(static_cast<std::uint32_t>(out.lines));
    }
}

// An edge list's reader, in its stages: the layout the first line with data
// decides (Decide); blocks of whole lines read, each cut at line breaks into
// a share a parsing thread (Split); the shares parsed on every core (Parse,
// each share by ParseLines); the names of each block numbered in the file's
// order and its ties kept (Number); the adjacency built (Build). Read runs
// them as a pipeline: Split and Parse here, Number beside them on a thread
// of its own, a few blocks apart at most. A mistake goes with its block,
// so the first in the file is the one told.
class EdgeListReader {
public:
    EdgeListReader(Source& source, const std::string& path, bool directed, bool csv)
        : m_source(source)
        , m_path(path)
        , m_directed(directed)
        , m_ids(std::in_place, path, m_file.names)
        , m_what("reading the graph file " + path)
        , m_threads(std::clamp(std::thread::hardware_concurrency(), 1u, 8u))
    {
        m_layout.commas = csv;
        m_layout.header = csv;
    }

    GraphFile Read(std::uint64_t* peak);

private:
    struct ParsedBlock {
        std::string bytes;
        std::vector<std::string_view> pieces;  // the shares of `bytes` to parse
        std::vector<ParsedLines> shares;
        std::int64_t firstLine = 0;  // lines before the block
        std::optional<std::pair<std::int64_t, std::string>> refusal;
    };
    static constexpr std::size_t Block = std::size_t(1) << 19;
    // The ties in chunks of a million: no list doubles, so none is held
    // twice while it grows.
    static constexpr std::size_t Chunk = std::size_t(1) << 20;

    bool Decide(std::string_view data, std::int64_t line);
    std::unique_ptr<ParsedBlock> Split(const std::function<std::size_t(char*, std::size_t)>& read, bool& ended);
    void Parse(ParsedBlock& block);
    void Number(ParsedBlock& block);
    void NumberShare(ParsedBlock& block, const ParsedLines& share, const std::vector<std::uint32_t>* known);
    GraphFile Build(std::uint64_t* peak);
    double NameBytes() const
    {
        double bytes = m_ids ? m_ids->Bytes() : 0;
        bytes += static_cast<double>(m_file.names.capacity()) * static_cast<double>(sizeof(std::string));
        return bytes;
    }

    Source& m_source;
    const std::string& m_path;
    const bool m_directed;
    GraphFile m_file;
    std::optional<NameIds> m_ids;
    EdgeChunks m_edges;
    std::uint64_t m_edgeCount = 0;
    const std::string m_what;
    const std::string m_advice = "use a smaller graph or a machine with more memory";
    EdgeLayout m_layout;
    bool m_decided = false;
    std::int64_t m_extraLines = 0, m_firstExtra = 0;
    std::int64_t m_linesBefore = 0;  // lines in the blocks already read
    const unsigned m_threads;
    unsigned m_parsers = 1;
    bool m_first = true;
    std::string m_carry;  // the last, partial line of the block before
};

// The first line with data tells the layout; read on its own. True when it
// is a header (no tie).
bool EdgeListReader::Decide(std::string_view data, std::int64_t line)
{
    std::vector<std::string_view> fields;
    std::string unquoted;
    if (!m_layout.commas && data.find(',') != std::string_view::npos) {
        // Commas separate the fields when, split by them, the line has
        // two fields or more and none holds a blank.
        SplitFields(data, true, fields, unquoted);
        m_layout.commas = fields.size() >= 2
            && std::none_of(fields.begin(), fields.end(), [](std::string_view f) { return f.find_first_of(" \t") != std::string_view::npos; });
    }
    if (!SplitFields(data, m_layout.commas, fields, unquoted))
        Refuse(m_path, line, "a quoted name without its closing quote on its line (a name holds no line break)");
    if (!m_layout.header)
        m_layout.header = m_layout.commas && LooksLikeHeader(fields);
    m_decided = true;
    if (!m_layout.header)
        return false;
    if (fields.size() < 2)
        Refuse(m_path, line, "a header of one column; a tie is two nodes");
    std::tie(m_layout.from, m_layout.to) = HeaderColumns(fields);
    m_layout.columns = fields.size();
    if (m_layout.columns > 2) {
        std::string others;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (i != m_layout.from && i != m_layout.to)
                others.append(others.empty() ? "" : ", ").append(fields[i].empty() ? std::string_view("(unnamed)") : fields[i]);
        std::string note = "the ties' ends are the columns ";
        note.append(fields[m_layout.from]).append(" and ").append(fields[m_layout.to]).append("; the others (").append(others).append(") are ignored");
        m_file.notes.push_back(std::move(note));
    }
    return true;
}

// The next block of whole lines through `read`, cut into a share a parser;
// `ended` once the file is read to its end.
std::unique_ptr<EdgeListReader::ParsedBlock> EdgeListReader::Split(const std::function<std::size_t(char*, std::size_t)>& read, bool& ended)
{
    auto block = std::make_unique<ParsedBlock>();
    std::string& bytes = block->bytes;
    // Always a block more than the line carried over: a long line grows
    // until it ends or is refused.
    bytes.reserve(m_carry.size() + Block);
    bytes.assign(m_carry);
    const std::size_t target = m_carry.size() + Block;
    m_carry.clear();
    while (bytes.size() < target) {
        const std::size_t had = bytes.size();
        bytes.resize(target);
        const std::size_t got = read(bytes.data() + had, target - had);
        bytes.resize(had + got);
        if (got == 0) {
            ended = true;
            break;
        }
    }
    std::string_view text(bytes);
    if (m_first) {
        m_first = false;
        if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
            text.remove_prefix(ByteOrderMark.size());
    }
    // The last, partial line goes on to the next block; one that grows past
    // the longest line, or holds bytes that are no text, is refused once
    // the whole lines before it have been read (their mistakes come first).
    {
        const std::size_t last = text.rfind('\n');
        const std::string_view partial = last == std::string_view::npos ? text : text.substr(last + 1);
        const std::int64_t partialLine
            = m_linesBefore + (last == std::string_view::npos ? 0 : std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(last + 1), '\n')) + 1;
        const auto control = std::find_if(partial.begin(), partial.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r'; });
        if (control != partial.end())
            block->refusal.emplace(partialLine, "bytes that are no text (is this a graph file?)");
        else if (partial.size() > MaxGraphLine)
            block->refusal.emplace(partialLine, "a line longer than " + std::to_string(MaxGraphLine >> 20) + " MB (is this a graph file?)");
        if (!ended) {
            m_carry.assign(partial);
            text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
        }
    }
    // Lines before the first with data, and that line, on their own: it
    // tells the layout, and a header is no tie.
    while (!m_decided && !text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        const std::string_view rest = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::int64_t number = m_linesBefore + 1;
        if (line.size() > MaxGraphLine)
            Refuse(m_path, number, "a line longer than " + std::to_string(MaxGraphLine >> 20) + " MB (is this a graph file?)");
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r')
                Refuse(m_path, number, "bytes that are no text (is this a graph file?)");
        if (!IsText(line))
            Refuse(m_path, number, "bytes that are no UTF-8 text (is this an edge list?)");
        const std::string_view data = DataOf(line);
        if (data.empty()) {
            m_linesBefore = number;
            text = rest;
            continue;
        }
        if (Decide(data, number)) {
            m_linesBefore = number;
            text = rest;
        }
        break;  // a tie: parsed with the rest
    }
    block->firstLine = m_linesBefore;
    if (m_decided) {
        // Shares of the block, each ending at a line break.
        for (unsigned t = 0; t < m_parsers && !text.empty(); ++t) {
            std::size_t cut = t + 1 == m_parsers ? text.size() : std::min(text.size(), text.size() / (m_parsers - t));
            if (cut < text.size()) {
                const std::size_t lineEnd = text.find('\n', cut == 0 ? 0 : cut - 1);
                cut = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
            }
            block->pieces.push_back(text.substr(0, cut));
            text.remove_prefix(cut);
        }
    }
    return block;
}

// The block's shares parsed, one a thread.
void EdgeListReader::Parse(ParsedBlock& block)
{
    if (block.pieces.empty())
        return;
    block.shares.resize(block.pieces.size());
    std::vector<std::thread> workers;
    std::exception_ptr failure;
    std::mutex failureLock;
    for (std::size_t t = 1; t < block.pieces.size(); ++t) {
        try {
            workers.emplace_back([&, t] {
                try {
                    ParseLines(block.pieces[t], m_layout, block.shares[t]);
                } catch (...) {
                    const std::lock_guard guard(failureLock);
                    failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            ParseLines(block.pieces[t], m_layout, block.shares[t]);  // no thread to be had: here
        }
    }
    ParseLines(block.pieces[0], m_layout, block.shares[0]);
    for (auto& worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
    for (const ParsedLines& share : block.shares)
        m_linesBefore += share.lines;
}

// The block's names numbered in the file's order, its ties kept; its first
// mistake refused. Words numbered already are looked up on every core at
// once, nothing changing the table meanwhile (a word's lookup, its text
// compared, is what costs); whole numbers, found at once in their table,
// and names not numbered yet are numbered here in the order they come.
void EdgeListReader::Number(ParsedBlock& block)
{
    std::vector<std::vector<std::uint32_t>> known(block.shares.size());
    const bool words = std::any_of(block.shares.begin(), block.shares.end(), [](const ParsedLines& share) { return share.words > 0; });
    if (words)
        InParallel(static_cast<unsigned>(block.shares.size()), [&](unsigned t) {
            const ParsedLines& share = block.shares[t];
            std::vector<std::uint32_t>& ids = known[t];
            ids.assign(2 * share.ties.size(), NameIds::Unseen);
            constexpr std::size_t Ahead = 16;
            for (std::size_t i = 0; i < share.ties.size(); ++i) {
                if (i + Ahead < share.ties.size()) {
                    m_ids->Prefetch(share.ties[i + Ahead].first);
                    m_ids->Prefetch(share.ties[i + Ahead].second);
                }
                if (i + Ahead / 2 < share.ties.size()) {
                    m_ids->PrefetchName(share.ties[i + Ahead / 2].first);
                    m_ids->PrefetchName(share.ties[i + Ahead / 2].second);
                }
                if (!share.ties[i].first.numeric)
                    ids[2 * i] = m_ids->Known(share.ties[i].first);
                if (!share.ties[i].second.numeric)
                    ids[2 * i + 1] = m_ids->Known(share.ties[i].second);
            }
        });
    for (std::size_t t = 0; t < block.shares.size(); ++t) {
        ParsedLines& share = block.shares[t];
        if (!share.error.empty())
            Refuse(m_path, block.firstLine + share.errorLine, share.error);
        NumberShare(block, share, words ? &known[t] : nullptr);
    }
    if (block.refusal)
        Refuse(m_path, block.refusal->first, block.refusal->second);
}

// A share's ties kept in order, each name's id the one `known` holds or,
// for a name it does not hold, the one the table gives (the next, for a
// name not numbered yet).
void EdgeListReader::NumberShare(ParsedBlock& block, const ParsedLines& share, const std::vector<std::uint32_t>* known)
{
    if (share.extraLines > 0 && m_extraLines == 0)
        m_firstExtra = block.firstLine + share.firstExtra;
    m_extraLines += share.extraLines;
    constexpr std::size_t Ahead = 16;
    for (std::size_t i = 0; i < share.ties.size(); ++i) {
        if (!known && i + Ahead < share.ties.size()) {
            m_ids->Prefetch(share.ties[i + Ahead].first);
            m_ids->Prefetch(share.ties[i + Ahead].second);
        }
        const std::int64_t line = block.firstLine + share.tieLines[i];
        std::uint32_t from = known ? (*known)[2 * i] : NameIds::Unseen;
        std::uint32_t to = known ? (*known)[2 * i + 1] : NameIds::Unseen;
        if (from == NameIds::Unseen)
            from = m_ids->Id(share.ties[i].first, line);
        if (to == NameIds::Unseen)
            to = m_ids->Id(share.ties[i].second, line);
        // Before a chunk more is taken, it must fit beside the names and
        // the chunks taken.
        if (m_edges.empty() || m_edges.back().size() == Chunk) {
            CheckMemory(SaturatingBytes(NameBytes() + EdgeBytes * static_cast<double>(m_edgeCount + Chunk)), m_what, m_advice);
            m_edges.emplace_back().reserve(Chunk);
        }
        m_edges.back().emplace_back(from, to);
        ++m_edgeCount;
    }
    block.firstLine += share.lines;
}

// The adjacency of the ties kept, once the file is read.
GraphFile EdgeListReader::Build(std::uint64_t* peak)
{
    if (m_edgeCount == 0)
        Refuse(m_path, 0, "no edges (an edge list holds two node names a line)");
    if (m_extraLines > 0)
        m_file.notes.push_back(std::to_string(m_extraLines) + (m_extraLines == 1 ? " line has" : " lines have") + " more columns than a tie's two ends (the first at line "
            + std::to_string(m_firstExtra) + "); the others, such as weights or times, are ignored");
    m_ids.reset();  // its tables are no more needed
    const double nodes = static_cast<double>(m_file.names.size()), count = static_cast<double>(m_edgeCount);
    const std::uint64_t bytes = SaturatingBytes(ReaderWorkBytes + NameBytes() + EdgeBytes * count + BuildBytes(nodes, count, m_directed));
    if (peak)
        *peak = bytes;
    CheckMemory(bytes, m_what, m_advice);
    m_file.graph = BuildAdjacency(static_cast<std::uint32_t>(m_file.names.size()), m_directed, std::move(m_edges), &m_file.dropped, m_threads);
    return std::move(m_file);
}

GraphFile EdgeListReader::Read(std::uint64_t* peak)
{
    // The pipeline: blocks go from here to the numbering thread, at most
    // `InFlight` waiting between.
    constexpr std::size_t InFlight = 2;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::unique_ptr<ParsedBlock>> queue;
    bool produced = false;  // no more blocks
    std::atomic<bool> failed { false };
    std::exception_ptr numberingFailure;
    const auto numbering = [&] {
        try {
            for (;;) {
                std::unique_ptr<ParsedBlock> block;
                {
                    std::unique_lock guard(lock);
                    changed.wait(guard, [&] { return !queue.empty() || produced; });
                    if (queue.empty())
                        return;
                    block = std::move(queue.front());
                    queue.pop_front();
                }
                changed.notify_all();
                Number(*block);
            }
        } catch (...) {
            numberingFailure = std::current_exception();
            failed = true;
            changed.notify_all();
        }
    };
    std::thread numberer;
    try {
        numberer = std::thread(numbering);
    } catch (const std::system_error&) {
        // No thread to be had: each block is numbered as soon as it is read.
    }
    const auto hand = [&](std::unique_ptr<ParsedBlock> block) {
        if (!numberer.joinable()) {
            Number(*block);
            return;
        }
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return queue.size() < InFlight || failed; });
        if (failed)
            return;
        queue.push_back(std::move(block));
        changed.notify_all();
    };
    const auto finish = [&] {
        {
            const std::lock_guard guard(lock);
            produced = true;
        }
        changed.notify_all();
        if (numberer.joinable())
            numberer.join();
    };
    m_parsers = numberer.joinable() ? std::max(1u, m_threads - 1) : m_threads;
    // A compressed file is decompressed on a thread of its own, beside the
    // parsing of the blocks before.
    std::optional<ReadAhead> ahead;
    if (m_source.Compressed() != Compression::None)
        ahead.emplace(m_source, Block, 2);
    const std::function<std::size_t(char*, std::size_t)> read = [&](char* buffer, std::size_t capacity) {
        return ahead ? ahead->Read(buffer, capacity) : m_source.Read(buffer, capacity);
    };
    try {
        bool ended = false;
        while (!ended && !failed) {
            std::unique_ptr<ParsedBlock> block = Split(read, ended);
            Parse(*block);
            hand(std::move(block));
        }
    } catch (...) {
        // Reading failed or was cancelled: the numbering stops, then this.
        failed = true;
        finish();
        throw;
    }
    finish();
    if (numberingFailure)
        std::rethrow_exception(numberingFailure);
    return Build(peak);
}

GraphFile ReadEdgeList(Source& source, const std::string& path, bool directed, bool csv, std::uint64_t* peak)
{
    return EdgeListReader(source, path, directed, csv).Read(peak);
}

}

using namespace detail;

}
