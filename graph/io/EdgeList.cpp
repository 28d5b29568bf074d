#include "graph/Internal.h"
#include "graph/io/ReadAhead.h"
#include <charconv>
#include <condition_variable>
#include <deque>
#include <system_error>
#include <thread>
#include <unordered_map>

// Edge lists and CSV files, read in a pipeline over every core.

namespace tolvane::graph {

namespace detail {

// A node's name as a line gives it: a whole number written as such (no
// sign, no leading zero) is kept as its value, which is looked up far
// faster than text; anything else as its text.
struct NameToken {
    std::uint64_t number = 0;  // the number, or for a word the hash of its text
    const char* data = nullptr;
    std::uint32_t size = 0;  // a line is at most MaxGraphLine long
    bool numeric = false;
    std::string_view Text() const { return { data, size }; }
};

std::uint64_t HashOf(std::string_view text)
{
    return std::hash<std::string_view>()(text);
}

// Made where the lines are parsed, on every core: the number read, or the
// word's hash computed, before the names are numbered on one.
NameToken Token(std::string_view text)
{
    NameToken token { 0, text.data(), static_cast<std::uint32_t>(text.size()), false };
    if (!text.empty() && text.size() <= 19 && (text.size() == 1 || text[0] != '0')) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), token.number);
        token.numeric = error == std::errc() && end == text.data() + text.size();
    }
    if (!token.numeric)
        token.number = HashOf(text);
    return token;
}

// The node ids of names, in the order they first appear. Whole numbers up
// to a bound proportional to the nodes seen are found in a table indexed
// by the number; other names in an open-addressing table over the names'
// text, which is kept in blocks that never move.
class NameIds {
public:
    NameIds(const std::string& path, std::vector<std::string>& names)
        : m_path(path)
        , m_names(names)
    {
    }

    std::uint32_t Id(const NameToken& token, std::int64_t line)
    {
        if (token.numeric && token.number < std::max<std::uint64_t>(1 << 16, 4 * (m_names.size() + 1))) {
            const auto index = static_cast<std::size_t>(token.number);
            if (index >= m_byNumber.size())
                m_byNumber.resize(std::max(index + 1, m_byNumber.size() * 2), Unseen);
            std::uint32_t& id = m_byNumber[index];
            if (id == Unseen) {
                // A number first seen beyond the table's bound (which grows
                // with the nodes) was numbered by its text.
                const std::optional<std::uint32_t> known = m_numbersByText > 0 ? Find(token.Text(), HashOf(token.Text())) : std::nullopt;
                id = known ? *known : Add(token.Text(), line);
            }
            return id;
        }
        if (token.numeric) {
            ++m_numbersByText;
            return ByText(token.Text(), HashOf(token.Text()), line);
        }
        return ByText(token.Text(), token.number, line);
    }

    // Asks the memory for where the token will be looked up, ahead of the
    // lookup: the tables are larger than the caches, and the lookups random.
    void Prefetch(const NameToken& token) const
    {
        if (token.numeric) {
            if (token.number < m_byNumber.size())
                __builtin_prefetch(m_byNumber.data() + token.number);
        } else if (!m_slots.empty()) {
            __builtin_prefetch(m_slots.data() + (token.number & (m_slots.size() - 1)));
        }
    }

    // The second step ahead: the name a word's first slot points to, which
    // the lookup compares (its slot asked for by Prefetch a little before).
    void PrefetchName(const NameToken& token) const
    {
        if (token.numeric || m_slots.empty())
            return;
        const Slot& at = m_slots[token.number & (m_slots.size() - 1)];
        if (at.id != Unseen && at.hash == token.number)
            __builtin_prefetch(m_names.data() + at.id);
    }

    // What the lookup holds beside the names.
    double Bytes() const
    {
        return 4.0 * static_cast<double>(m_byNumber.size()) + static_cast<double>(sizeof(Slot)) * static_cast<double>(m_slots.size())
            + static_cast<double>(m_textBytes);
    }

private:
    static constexpr std::uint32_t Unseen = std::numeric_limits<std::uint32_t>::max();
    // A word's slot keeps its hash: a slot of another word is passed over
    // without reading that word.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t id = Unseen;
    };

    std::optional<std::uint32_t> Find(std::string_view text, std::uint64_t hash) const
    {
        if (m_slots.empty())
            return std::nullopt;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot& at = m_slots[slot];
            if (at.id == Unseen)
                return std::nullopt;
            if (at.hash == hash && m_names[at.id] == text)
                return at.id;
        }
    }

    std::uint32_t ByText(std::string_view text, std::uint64_t hash, std::int64_t line)
    {
        if (2 * (m_textCount + 1) > m_slots.size())
            Grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            Slot& at = m_slots[slot];
            if (at.id == Unseen) {
                at.id = Add(text, line);
                at.hash = hash;
                ++m_textCount;
                m_textBytes += text.size();
                return at.id;
            }
            if (at.hash == hash && m_names[at.id] == text)
                return at.id;
        }
    }

    void Grow()
    {
        std::vector<Slot> slots(std::max<std::size_t>(1024, m_slots.size() * 2));
        const std::size_t mask = slots.size() - 1;
        for (const Slot& old : m_slots) {
            if (old.id == Unseen)
                continue;
            std::size_t slot = old.hash & mask;
            while (slots[slot].id != Unseen)
                slot = (slot + 1) & mask;
            slots[slot] = old;
        }
        m_slots.swap(slots);
    }

    std::uint32_t Add(std::string_view text, std::int64_t line)
    {
        if (m_names.size() >= static_cast<std::size_t>(MaxNodes))
            Refuse(m_path, line, "more nodes than 32-bit ids hold");
        m_names.emplace_back(text);
        return static_cast<std::uint32_t>(m_names.size() - 1);
    }

    const std::string& m_path;
    std::vector<std::string>& m_names;
    std::vector<std::uint32_t> m_byNumber;
    std::vector<Slot> m_slots;
    std::size_t m_textCount = 0;
    std::size_t m_textBytes = 0;
    std::size_t m_numbersByText = 0;
};

// What one thread makes of its share of a block of lines: the two ends of
// each tie, lines with more columns, and the first mistake with its line
// (counted within the share).
struct ParsedLines {
    std::vector<std::pair<NameToken, NameToken>> ties;
    std::vector<std::uint32_t> tieLines;  // each tie's line, counted within the share
    std::deque<std::string> unquoted;     // names that were in quotes, copied out
    std::int64_t lines = 0;
    std::int64_t extraLines = 0, firstExtra = 0;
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
        out.tieLines.push_back(static_cast<std::uint32_t>(out.lines));
    }
}

GraphFile ReadEdgeList(Source& source, const std::string& path, bool directed, bool csv, std::uint64_t* peak)
{
    GraphFile file;
    std::optional<NameIds> ids(std::in_place, path, file.names);
    // The ties in chunks of a million: no list doubles, so none is held
    // twice while it grows.
    constexpr std::size_t Chunk = std::size_t(1) << 20;
    EdgeChunks edges;
    std::uint64_t edgeCount = 0;
    const std::string what = "reading the graph file " + path;
    const std::string advice = "use a smaller graph or a machine with more memory";
    const auto nameBytes = [&] {
        double bytes = ids ? ids->Bytes() : 0;
        bytes += static_cast<double>(file.names.capacity()) * static_cast<double>(sizeof(std::string));
        return bytes;
    };
    EdgeLayout layout;
    layout.commas = csv;
    layout.header = csv;
    bool decided = false;
    std::int64_t extraLines = 0, firstExtra = 0;
    std::int64_t linesBefore = 0;  // lines in the blocks already read
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);

    // The first line with data tells the layout; read on its own.
    const auto decide = [&](std::string_view data, std::int64_t line) {
        std::vector<std::string_view> fields;
        std::string unquoted;
        if (!layout.commas && data.find(',') != std::string_view::npos) {
            // Commas separate the fields when, split by them, the line has
            // two fields or more and none holds a blank.
            SplitFields(data, true, fields, unquoted);
            layout.commas = fields.size() >= 2
                && std::none_of(fields.begin(), fields.end(), [](std::string_view f) { return f.find_first_of(" \t") != std::string_view::npos; });
        }
        if (!SplitFields(data, layout.commas, fields, unquoted))
            Refuse(path, line, "a quoted name without its closing quote on its line (a name holds no line break)");
        if (!layout.header)
            layout.header = layout.commas && LooksLikeHeader(fields);
        decided = true;
        if (!layout.header)
            return false;
        if (fields.size() < 2)
            Refuse(path, line, "a header of one column; a tie is two nodes");
        std::tie(layout.from, layout.to) = HeaderColumns(fields);
        layout.columns = fields.size();
        if (layout.columns > 2) {
            std::string others;
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (i != layout.from && i != layout.to)
                    others.append(others.empty() ? "" : ", ").append(fields[i].empty() ? std::string_view("(unnamed)") : fields[i]);
            std::string note = "the ties' ends are the columns ";
            note.append(fields[layout.from]).append(" and ").append(fields[layout.to]).append("; the others (").append(others).append(") are ignored");
            file.notes.push_back(std::move(note));
        }
        return true;
    };

    // A pipeline of two stages. Here: blocks of whole lines read, each split
    // among the parsing threads at line breaks. Beside it: the names of each
    // block numbered in the file's order and its ties kept. A mistake goes
    // with its block, so the first in the file is the one told; a few
    // blocks wait between the stages at most.
    struct ParsedBlock {
        std::string bytes;
        std::vector<ParsedLines> shares;
        std::int64_t firstLine = 0;  // lines before the block
        std::optional<std::pair<std::int64_t, std::string>> refusal;
    };
    constexpr std::size_t Block = std::size_t(1) << 19;
    constexpr std::size_t InFlight = 2;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::unique_ptr<ParsedBlock>> queue;
    bool produced = false;  // no more blocks
    std::atomic<bool> failed { false };
    std::exception_ptr numberingFailure;
    const auto numberBlock = [&](ParsedBlock& block) {
        for (ParsedLines& share : block.shares) {
            if (!share.error.empty())
                Refuse(path, block.firstLine + share.errorLine, share.error);
            if (share.extraLines > 0 && extraLines == 0)
                firstExtra = block.firstLine + share.firstExtra;
            extraLines += share.extraLines;
            constexpr std::size_t Ahead = 16;
            for (std::size_t i = 0; i < share.ties.size(); ++i) {
                if (i + Ahead < share.ties.size()) {
                    ids->Prefetch(share.ties[i + Ahead].first);
                    ids->Prefetch(share.ties[i + Ahead].second);
                }
                if (i + Ahead / 2 < share.ties.size()) {
                    ids->PrefetchName(share.ties[i + Ahead / 2].first);
                    ids->PrefetchName(share.ties[i + Ahead / 2].second);
                }
                const std::int64_t line = block.firstLine + share.tieLines[i];
                const std::uint32_t from = ids->Id(share.ties[i].first, line);
                const std::uint32_t to = ids->Id(share.ties[i].second, line);
                // Before a chunk more is taken, it must fit beside the
                // names and the chunks taken.
                if (edges.empty() || edges.back().size() == Chunk) {
                    CheckMemory(SaturatingBytes(nameBytes() + EdgeBytes * static_cast<double>(edgeCount + Chunk)), what, advice);
                    edges.emplace_back().reserve(Chunk);
                }
                edges.back().emplace_back(from, to);
                ++edgeCount;
            }
            block.firstLine += share.lines;
        }
        if (block.refusal)
            Refuse(path, block.refusal->first, block.refusal->second);
    };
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
                numberBlock(*block);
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
            numberBlock(*block);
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
    const unsigned parsers = numberer.joinable() ? std::max(1u, threads - 1) : threads;
    // A compressed file is decompressed on a thread of its own, beside the
    // parsing of the blocks before.
    std::optional<ReadAhead> ahead;
    if (source.Compressed() != Compression::None)
        ahead.emplace(source, Block, 2);
    try {
        bool first = true, ended = false;
        std::string carry;
        while (!ended && !failed) {
            auto block = std::make_unique<ParsedBlock>();
            std::string& bytes = block->bytes;
            // Always a block more than the line carried over: a long line
            // grows until it ends or is refused.
            bytes.reserve(carry.size() + Block);
            bytes.assign(carry);
            const std::size_t target = carry.size() + Block;
            carry.clear();
            while (bytes.size() < target) {
                const std::size_t had = bytes.size();
                bytes.resize(target);
                const std::size_t got = ahead ? ahead->Read(bytes.data() + had, target - had) : source.Read(bytes.data() + had, target - had);
                bytes.resize(had + got);
                if (got == 0) {
                    ended = true;
                    break;
                }
            }
            std::string_view text(bytes);
            if (first) {
                first = false;
                if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
                    text.remove_prefix(ByteOrderMark.size());
            }
            // The last, partial line goes on to the next block; one that
            // grows past the longest line, or holds bytes that are no text,
            // is refused once the whole lines before it have been read
            // (their mistakes come first).
            {
                const std::size_t last = text.rfind('\n');
                const std::string_view partial = last == std::string_view::npos ? text : text.substr(last + 1);
                const std::int64_t partialLine
                    = linesBefore + (last == std::string_view::npos ? 0 : std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(last + 1), '\n')) + 1;
                const auto control = std::find_if(partial.begin(), partial.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r'; });
                if (control != partial.end())
                    block->refusal.emplace(partialLine, "bytes that are no text (is this a graph file?)");
                else if (partial.size() > MaxGraphLine)
                    block->refusal.emplace(partialLine, "a line longer than " + std::to_string(MaxGraphLine >> 20) + " MB (is this a graph file?)");
                if (!ended) {
                    carry.assign(partial);
                    text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
                }
            }
            // Lines before the first with data, and that line, on their
            // own: it tells the layout, and a header is no tie.
            while (!decided && !text.empty()) {
                const std::size_t end = text.find('\n');
                const std::string_view line = text.substr(0, end);
                const std::string_view rest = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
                const std::int64_t number = linesBefore + 1;
                if (line.size() > MaxGraphLine)
                    Refuse(path, number, "a line longer than " + std::to_string(MaxGraphLine >> 20) + " MB (is this a graph file?)");
                for (const char c : line)
                    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r')
                        Refuse(path, number, "bytes that are no text (is this a graph file?)");
                if (!IsText(line))
                    Refuse(path, number, "bytes that are no UTF-8 text (is this an edge list?)");
                const std::string_view data = DataOf(line);
                if (data.empty()) {
                    linesBefore = number;
                    text = rest;
                    continue;
                }
                if (decide(data, number)) {
                    linesBefore = number;
                    text = rest;
                }
                break;  // a tie: parsed with the rest
            }
            block->firstLine = linesBefore;
            if (decided && !text.empty()) {
                // Shares of the block, each ending at a line break.
                std::vector<std::string_view> shares;
                for (unsigned t = 0; t < parsers && !text.empty(); ++t) {
                    std::size_t cut = t + 1 == parsers ? text.size() : std::min(text.size(), text.size() / (parsers - t));
                    if (cut < text.size()) {
                        const std::size_t lineEnd = text.find('\n', cut == 0 ? 0 : cut - 1);
                        cut = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
                    }
                    shares.push_back(text.substr(0, cut));
                    text.remove_prefix(cut);
                }
                block->shares.resize(shares.size());
                std::vector<std::thread> workers;
                std::exception_ptr failure;
                std::mutex failureLock;
                for (std::size_t t = 1; t < shares.size(); ++t) {
                    try {
                        workers.emplace_back([&, t] {
                            try {
                                ParseLines(shares[t], layout, block->shares[t]);
                            } catch (...) {
                                const std::lock_guard guard(failureLock);
                                failure = std::current_exception();
                            }
                        });
                    } catch (const std::system_error&) {
                        ParseLines(shares[t], layout, block->shares[t]);  // no thread to be had: here
                    }
                }
                ParseLines(shares[0], layout, block->shares[0]);
                for (auto& worker : workers)
                    worker.join();
                if (failure)
                    std::rethrow_exception(failure);
                for (const ParsedLines& share : block->shares)
                    linesBefore += share.lines;
            }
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
    if (edgeCount == 0)
        Refuse(path, 0, "no edges (an edge list holds two node names a line)");
    if (extraLines > 0)
        file.notes.push_back(std::to_string(extraLines) + (extraLines == 1 ? " line has" : " lines have") + " more columns than a tie's two ends (the first at line "
            + std::to_string(firstExtra) + "); the others, such as weights or times, are ignored");
    ids.reset();  // its tables are no more needed
    const double nodes = static_cast<double>(file.names.size()), count = static_cast<double>(edgeCount);
    const std::uint64_t bytes = SaturatingBytes(ReaderWorkBytes + nameBytes() + EdgeBytes * count + BuildBytes(nodes, count, directed));
    if (peak)
        *peak = bytes;
    CheckMemory(bytes, what, advice);
    file.graph = BuildAdjacency(static_cast<std::uint32_t>(file.names.size()), directed, std::move(edges), &file.dropped, threads);
    return file;
}

}

using namespace detail;

}
