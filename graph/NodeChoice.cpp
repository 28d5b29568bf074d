/*
 * Turns the text of a seed or start option into a NodeChoice, and a NodeChoice into ascending,
 * distinct node ids of one graph. ParseChoice settles only the form, because it knows no graph;
 * whether a count or a list fits is found out in ChooseNodes, which throws when it does not.
 * ListProblem puts a list through the same parser but hands the message back instead of throwing.
 * The random choices depend on nothing but the node count, the amount and the seed, so the same
 * three give the same nodes again.
 */
#include "NodeChoice.h"
#include "GraphFiles.h"

#include "model/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace tolvane::graph {

namespace {

// A whole number low … high in decimal digits.
std::optional<std::uint32_t> ParseWhole(std::string_view text, std::uint32_t low, std::uint32_t high)
{
    std::uint32_t value = 0;
    // from_chars would stop at the first character that is no digit, so signs, blanks and tails
    // are refused beforehand. A number too large for 32 bits comes back as an error from
    // from_chars.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// "0-9,17", or names of a graph file's nodes.
std::vector<std::uint32_t> ParseList(const NodeChoice& choice, std::uint32_t nodes, const GraphFile* names)
{
    std::vector<std::uint32_t> chosen;
    std::string_view rest(choice.list);
    // `item` is a view into this string when the name was quoted, so it is declared outside the
    // branch that fills it.
    std::string quoted;
    while (!rest.empty()) {
        std::string_view item;
        if (names && rest.front() == '"') {
            // A name in double quotes, as the nodes' CSV writes one with a
            // comma or a quote in it ("" a quote).
            quoted.clear();
            // Starts behind the opening quote. For "smith, ann",bob the closing quote is found at
            // index 11, and what is left after it is ,bob.
            std::size_t at = 1;
            for (;; ++at) {
                if (at >= rest.size())
                    throw std::runtime_error("--seeds " + choice.text + ": a quoted name without its closing quote");
                if (rest[at] == '"') {
                    if (at + 1 < rest.size() && rest[at + 1] == '"') {
                        quoted += '"';
                        ++at;
                        continue;
                    }
                    break;
                }
                quoted += rest[at];
            }
            rest.remove_prefix(at + 1);
            if (!rest.empty() && rest.front() != ',')
                throw std::runtime_error("--seeds " + choice.text + ": a comma must follow the quoted name \"" + quoted + "\"");
            if (!rest.empty())
                rest.remove_prefix(1);
            item = quoted;
        } else {
            // A comma at the very end leaves `rest` empty and adds no item, whereas two commas in
            // a row give an empty item that must still pass the checks below.
            const std::size_t comma = rest.find(',');
            item = rest.substr(0, comma);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        // With a graph file every item is looked up as a name, so 0-9 is a name here and not a
        // range.
        if (names) {
            const auto node = names->NodeNamed(item);
            if (!node)
                throw std::runtime_error("--seeds " + choice.text + ": no node named '" + std::string(item) + "' in the graph file");
            chosen.push_back(*node);
            continue;
        }
        // A single id is a range whose ends are equal. For -5 the part before the dash is empty,
        // which ParseWhole refuses, and the upper bound is kept from wrapping around when the
        // graph has no nodes.
        const std::size_t dash = item.find('-');
        const auto low = ParseWhole(item.substr(0, dash), 0, nodes ? nodes - 1 : 0);
        const auto high = dash == std::string_view::npos ? low : ParseWhole(item.substr(dash + 1), 0, nodes ? nodes - 1 : 0);
        if (!low || !high || *high < *low || nodes == 0)
            throw std::runtime_error("--seeds " + choice.text + ": '" + std::string(item) + "' is no node id or range of ids below " + std::to_string(nodes));
        for (std::uint32_t node = *low;; ++node) {
            chosen.push_back(node);
            if (node == *high)
                break;
        }
    }
    // Items may overlap or come in any order: 5,0-3,2 gives 0, 1, 2, 3, 5.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

}

// Splits at the first colon, so later colons stay part of a list's names.
std::optional<NodeChoice> ParseChoice(const std::string& text, bool start)
{
    NodeChoice choice;
    choice.text = text;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const std::string kind = text.substr(0, colon), rest = text.substr(colon + 1);
    if (kind == "random") {
        const std::optional<double> read = ReadDecimal(rest);
        // An unreadable number becomes -1 and fails the range test, which is written negated so
        // that NaN fails it too.
        const double value = read.value_or(-1);
        if (!(value >= 0 && value <= 1))
            return std::nullopt;
        choice.kind = NodeChoice::Kind::Fraction;
        choice.fraction = value;
        return choice;
    }
    if (start)
        return std::nullopt;
    if (kind == "count" || kind == "top-degree") {
        const auto count = ParseWhole(rest, 0, std::numeric_limits<std::uint32_t>::max());
        if (!count)
            return std::nullopt;
        choice.kind = kind == "count" ? NodeChoice::Kind::Count : NodeChoice::Kind::TopDegree;
        choice.count = *count;
        return choice;
    }
    if (kind == "nodes" && !rest.empty()) {
        choice.kind = NodeChoice::Kind::List;
        // The list is kept as text, since its ids and names can only be checked against a graph.
        choice.list = rest;
        return choice;
    }
    return std::nullopt;
}

// Unsigned arithmetic wraps, and each step can be undone, so two different parts of one seed never
// give the same result.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t part)
{
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL * (part + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// `count` different nodes of `nodes`, drawn from `seed` (the first `count`
// of a shuffle that stops once they are drawn), ascending.
std::vector<std::uint32_t> DrawNodes(std::uint32_t nodes, std::uint64_t count, std::uint64_t seed)
{
    count = std::min<std::uint64_t>(count, nodes);
    std::vector<std::uint32_t> chosen;
    // Above half of the nodes a shuffle is used, since drawing again on each repeat would become
    // slow. With 10 nodes, 6 are shuffled and 5 are drawn one by one. With no nodes the count is 0
    // and neither loop runs, so nothing is divided by zero.
    if (count * 2 > nodes) {
        std::vector<std::uint32_t> all(nodes);
        std::iota(all.begin(), all.end(), 0u);
        for (std::uint64_t i = 0; i < count; ++i) {
            seed = Mix(seed, i);
            // Position i takes one of the nodes not yet drawn, those from i to the end, so no node
            // comes twice.
            std::swap(all[i], all[i + seed % (nodes - i)]);
        }
        chosen.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
    } else {
        std::vector<bool> taken(nodes, false);
        while (chosen.size() < count) {
            // The seed is chained, so a node already taken is followed by a new draw although
            // chosen.size() has not changed.
            seed = Mix(seed, chosen.size());
            const auto node = static_cast<std::uint32_t>(seed % nodes);
            if (!taken[node]) {
                taken[node] = true;
                chosen.push_back(node);
            }
        }
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

std::optional<std::string> ListProblem(const NodeChoice& choice, std::uint32_t nodes)
{
    try {
        // Parsed without names, so a name such as bob is reported as no node id.
        ParseList(choice, nodes, nullptr);
    } catch (const std::exception& problem) {
        return problem.what();
    }
    return std::nullopt;
}

std::vector<std::uint32_t> ChooseNodes(const Adjacency& graph, const NodeChoice& choice, std::uint64_t seed, const GraphFile* file)
{
    const std::uint32_t nodes = graph.Nodes();
    switch (choice.kind) {
    case NodeChoice::Kind::None:
        return {};
    case NodeChoice::Kind::Fraction:
        // Halves round away from zero: a fraction of 0.25 of 10 nodes is 2.5 and gives 3.
        return DrawNodes(nodes, static_cast<std::uint64_t>(std::llround(choice.fraction * nodes)), seed);
    case NodeChoice::Kind::Count:
        // DrawNodes would quietly lower the count to the number of nodes, so a count asked for
        // outright is refused here first.
        if (choice.count > nodes)
            throw std::runtime_error("--seeds " + choice.text + ": the graph has only " + std::to_string(nodes) + " nodes");
        return DrawNodes(nodes, choice.count, seed);
    case NodeChoice::Kind::TopDegree: {
        if (choice.count > nodes)
            throw std::runtime_error("--seeds " + choice.text + ": the graph has only " + std::to_string(nodes) + " nodes");
        std::vector<std::uint32_t> order(nodes);
        std::iota(order.begin(), order.end(), 0u);
        const auto count = static_cast<std::ptrdiff_t>(choice.count);
        // Breaking ties by id leaves no two nodes equal, so the choice is the same on each run.
        // The check above keeps the middle iterator within `order`.
        std::partial_sort(order.begin(), order.begin() + count, order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return graph.Degree(a) != graph.Degree(b) ? graph.Degree(a) > graph.Degree(b) : a < b;
        });
        order.resize(choice.count);
        // Puts the nodes back in order of id, as the other kinds return them.
        std::sort(order.begin(), order.end());
        return order;
    }
    case NodeChoice::Kind::List:
        return ParseList(choice, nodes, file);
    }
    return {};
}

}
