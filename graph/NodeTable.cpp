/*
 * Writes nodes and graphs as text: a CSV table of how each node ended a run, and the graph itself
 * as an edge list or GraphML. Thresholds arrive as whole numbers that are either hundredths of a
 * percent or counts of neighbours, told apart by one flag for entries and another for exits, so
 * each place that writes one looks at its flag first. Names and thresholds are indexed by node id,
 * and a null `names` means that the ids serve as names.
 */
#include "NodeTable.h"

#include "model/Decimal.h"
#include "model/Errors.h"

#include <charconv>
#include <stdexcept>

namespace tolvane::graph {

std::string CsvField(std::string_view text)
{
    // Blanks at either end are quoted because some readers trim them. The test for an empty text
    // must come before front() and back(), which need at least one character.
    const bool plain = text.find_first_of(",\"\r\n") == std::string_view::npos
        && (text.empty() || (text.front() != ' ' && text.front() != '\t' && text.back() != ' ' && text.back() != '\t'));
    if (plain)
        return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        // A quote is written twice inside the field, so a"b becomes "a""b".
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
    // The length of `first` sets the number of rows, so `last`, the thresholds and any names must
    // cover at least as many nodes.
    for (std::size_t node = 0; node < first.size(); ++node) {
        text += std::to_string(node) + ',';
        text += (names ? CsvField((*names)[node]) : std::to_string(node)) + ',';
        // A count of neighbours as the option gives it: count:2.
        text += (thresholds.entryCounts ? "count:" + std::to_string(thresholds.entry[node]) : percent(thresholds.entry[node])) + ',';
        // NeverLeaves is a marker kept in the same field as the numbers, so it is tested before
        // the value is read as a count or a percentage.
        text += (thresholds.exit[node] == NodeThresholds::NeverLeaves ? std::string("never")
                        : thresholds.exitCounts                       ? "count:" + std::to_string(thresholds.exit[node])
                                                                      : percent(thresholds.exit[node]))
            + ',';
        text += last[node] ? "1," : "0,";
        // A negative first step means the node never took part. Its field stays empty, but the
        // comma before it is already written, so the row keeps six columns.
        if (first[node] >= 0)
            text += std::to_string(first[node]);
        text += '\n';
    }
    return text;
}

namespace {

std::string XmlText(std::string_view text)
{
    std::string escaped;
    // Each character is replaced on its own, so the ampersand of an entity just written is not
    // escaped again.
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

}

std::optional<std::string> EdgeListProblem(const std::vector<std::string>* names)
{
    // Without names the ids are written, and these are digits that fit any edge list. A comma, a
    // line break or an empty name is refused as well, since each would change how a line splits.
    if (names)
        for (const std::string& each : *names)
            if (each.empty() || each.find_first_of(" \t\r\n\",\"") != std::string::npos || each.front() == '#' || each.front() == '%')
                return "the node name '" + Printable(each) + "' cannot stand in an edge list: write GraphML (a FILE.graphml) instead";
    return std::nullopt;
}

std::string WriteGraphText(const Adjacency& graph, const std::vector<std::string>* names, const NodeThresholds& thresholds, GraphText format)
{
    const std::uint32_t nodes = graph.Nodes();
    const auto name = [&](std::uint32_t node) { return names ? (*names)[node] : std::to_string(node); };
    const auto percent = [](std::int32_t hundredths) { return ShortestDecimal(static_cast<double>(hundredths) / 100); };
    // Each tie once: a directed graph's from its tail (the node whose list
    // holds it), an undirected one's from its lower end.
    const auto eachTie = [&](auto&& tie) {
        // An undirected tie stands in the lists of both its ends. The tie 2-5 is written at node
        // 2, as 5 > 2, and skipped at node 5.
        for (std::uint32_t node = 0; node < nodes; ++node)
            for (std::uint64_t at = graph.offsets[node]; at < graph.offsets[node + 1]; ++at)
                if (graph.directed || graph.seenBy[at] > node)
                    tie(node, graph.seenBy[at]);
    };
    std::string text;
    if (format == GraphText::EdgeList) {
        // Checked before any text is built, so a name that does not fit gives no partial result.
        if (const auto problem = EdgeListProblem(names))
            throw std::runtime_error(*problem);
        text = "# " + std::to_string(nodes) + " nodes, " + std::to_string(graph.Edges()) + (graph.directed ? " directed" : "")
            + " ties; nodes without ties are not listed\n";
        eachTie([&](std::uint32_t from, std::uint32_t to) { text += name(from) + ' ' + name(to) + '\n'; });
        return text;
    }
    // Thresholds that count neighbours are whole numbers named so.
    const auto key = [](const char* id, bool counts) {
        // The key's id stays the same in both units, so the data elements below can refer to it
        // either way. Only the attribute's name and type change: entry as a double, or entry_count
        // as an int.
        return std::string("  <key id=\"") + id + "\" for=\"node\" attr.name=\"" + id + (counts ? "_count\" attr.type=\"int\"/>\n" : "\" attr.type=\"double\"/>\n");
    };
    const auto value = [&](std::int32_t threshold, bool counts) { return counts ? std::to_string(threshold) : percent(threshold); };
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
           "  <key id=\"name\" for=\"node\" attr.name=\"name\" attr.type=\"string\"/>\n"
        + key("entry", thresholds.entryCounts) + key("exit", thresholds.exitCounts);
    text += std::string("  <graph id=\"G\" edgedefault=\"") + (graph.directed ? "directed" : "undirected") + "\">\n";
    for (std::uint32_t node = 0; node < nodes; ++node) {
        // Edges refer to nodes by n and the number, never by name, so equal names or names with
        // markup in them cannot mix up the ties.
        text += "    <node id=\"n" + std::to_string(node) + "\"><data key=\"name\">" + XmlText(name(node)) + "</data><data key=\"entry\">"
            + value(thresholds.entry[node], thresholds.entryCounts) + "</data>";
        // A missing exit element is how a node that never leaves is written, so the marker's
        // number does not reach the file.
        if (thresholds.exit[node] != NodeThresholds::NeverLeaves)
            text += "<data key=\"exit\">" + value(thresholds.exit[node], thresholds.exitCounts) + "</data>";
        text += "</node>\n";
    }
    eachTie([&](std::uint32_t from, std::uint32_t to) { text += "    <edge source=\"n" + std::to_string(from) + "\" target=\"n" + std::to_string(to) + "\"/>\n"; });
    return text + "  </graph>\n</graphml>\n";
}

}
