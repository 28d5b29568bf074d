#include "graph/Internal.h"

// The fields of a text graph file's lines, as every text reader splits them.

namespace tolvane::graph::detail {

// The fields of an edge list's line: separated by blanks, or by commas
// (blanks around them dropped) in a comma-separated file; a field in double
// quotes may hold separators ("" for a quote). Returns false for a quote
// left open.
bool SplitFields(std::string_view line, bool commas, std::vector<std::string_view>& fields, std::string& unquoted)
{
    fields.clear();
    unquoted.clear();
    // Quoted fields are copied into `unquoted`, which must not move while
    // `fields` points into it.
    unquoted.reserve(line.size());
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && blank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        if (commas && line[i] == ',') {
            // An empty field between two commas.
            fields.emplace_back();
            ++i;
            continue;
        }
        if (line[i] == '"') {
            const std::size_t begin = unquoted.size();
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        unquoted.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                unquoted.push_back(line[i++]);
            }
            if (!closed)
                return false;
            fields.emplace_back(std::string_view(unquoted).substr(begin));
        } else if (commas) {
            // Up to the next comma, blanks inside kept, at its end dropped.
            const std::size_t begin = i;
            while (i < line.size() && line[i] != ',')
                ++i;
            std::size_t end = i;
            while (end > begin && blank(line[end - 1]))
                --end;
            fields.push_back(line.substr(begin, end - begin));
        } else {
            const std::size_t begin = i;
            while (i < line.size() && !blank(line[i]))
                ++i;
            fields.push_back(line.substr(begin, i - begin));
        }
        while (i < line.size() && blank(line[i]))
            ++i;
        if (commas && i < line.size() && line[i] == ',') {
            ++i;
            // A comma at the end leaves an empty last field.
            std::size_t k = i;
            while (k < line.size() && blank(line[k]))
                ++k;
            if (k >= line.size())
                fields.emplace_back();
        }
    }
    return true;
}

// A line's data: without a comment ("#" anywhere, "%" first on the line)
// and the blanks around it.
std::string_view DataOf(std::string_view text)
{
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos)
        text = text.substr(0, hash);
    std::size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t' || text[first] == '\r'))
        ++first;
    text.remove_prefix(first);
    if (!text.empty() && text.front() == '%')
        return {};
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool EqualsWord(std::string_view text, std::string_view word)
{
    return text.size() == word.size()
        && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The two columns a CSV header names as a tie's ends: source and target
// (as network tools name them), from and to, or the first two.
std::pair<std::size_t, std::size_t> HeaderColumns(const std::vector<std::string_view>& header)
{
    static constexpr std::pair<std::string_view, std::string_view> Pairs[] = {
        { "source", "target" },
        { "from", "to" },
        { "src", "dst" },
        { "node1", "node2" },
        { "u", "v" },
        { "head", "tail" },
    };
    for (const auto& [first, second] : Pairs) {
        std::size_t a = header.size(), b = header.size();
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (a == header.size() && EqualsWord(header[i], first))
                a = i;
            else if (b == header.size() && EqualsWord(header[i], second))
                b = i;
        }
        if (a < header.size() && b < header.size())
            return { a, b };
    }
    return { 0, 1 };
}

// Whether a first line reads as a CSV header naming a tie's ends.
bool LooksLikeHeader(const std::vector<std::string_view>& fields)
{
    if (fields.size() < 2)
        return false;
    const auto [a, b] = HeaderColumns(fields);
    if (a != 0 || b != 1)
        return true;
    return (EqualsWord(fields[0], "source") && EqualsWord(fields[1], "target")) || (EqualsWord(fields[0], "from") && EqualsWord(fields[1], "to"));
}

}
