#include "NodeTable.h"

namespace tolvane::graph {

std::string CsvField(std::string_view text)
{
    const bool plain = text.find_first_of(",\"\r\n") == std::string_view::npos
        && (text.empty() || (text.front() != ' ' && text.front() != '\t' && text.back() != ' ' && text.back() != '\t'));
    if (plain)
        return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

std::string NodeStatesCsv(const std::vector<std::int32_t>& first, const std::vector<std::uint8_t>& last, const std::vector<std::string>* names)
{
    std::string text = names ? "node,name,state,first_step\n" : "node,state,first_step\n";
    for (std::size_t node = 0; node < first.size(); ++node) {
        text += std::to_string(node) + ',';
        if (names)
            text += CsvField((*names)[node]) + ',';
        text += last[node] ? "1," : "0,";
        if (first[node] >= 0)
            text += std::to_string(first[node]);
        text += '\n';
    }
    return text;
}

}
