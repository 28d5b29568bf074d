/*
 * Builds the node table as one CSV text in memory: a header line, then a line per node, with names
 * quoted where CSV needs it and thresholds turned from hundredths of a percent into short
 * decimals.
 */
#include "NodeTable.h"

#include "model/Decimal.h"

#include <charconv>

namespace tolvane::graph {

std::string CsvField(std::string_view text)
{
    // The empty test comes first because front() and back() need a character; empty text stays
    // unquoted.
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

std::string NodeStatesCsv(const std::vector<std::int32_t>& first, const std::vector<std::uint8_t>& last, const std::vector<std::string>* names,
    const NodeThresholds& thresholds)
{
    // Hundredths of a percent as the shortest decimal: 1800 is 18, 1250 12.5.
    const auto percent = [](std::int32_t hundredths) {
        // The shortest text of the double nearest x.yz is "x.yz" itself.
        return ShortestDecimal(static_cast<double>(hundredths) / 100);
    };
    std::string text = "node,name,entry,exit,state,first_step\n";
    // The length of first sets the number of lines, so last, both threshold lists and names, when
    // given, must be at least as long.
    for (std::size_t node = 0; node < first.size(); ++node) {
        text += std::to_string(node) + ',';
        text += (names ? CsvField((*names)[node]) : std::to_string(node)) + ',';
        text += percent(thresholds.entry[node]) + ',';
        // The marker is tested before the conversion, or it would be printed as a percentage.
        text += (thresholds.exit[node] == NodeThresholds::NeverLeaves ? std::string("never") : percent(thresholds.exit[node])) + ',';
        text += last[node] ? "1," : "0,";
        if (first[node] >= 0)
            text += std::to_string(first[node]);
        text += '\n';
    }
    return text;
}

}
