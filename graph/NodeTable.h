#pragma once

#include "model/Network.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::graph {

// A CSV field as RFC 4180 writes it: as it is, or in double quotes (each
// quote doubled) when it holds a comma, a quote, a line break or
// surrounding blanks.
std::string CsvField(std::string_view text);

// Every node, one line each: its id, its name (the graph file's, or the id
// where the graph has none), the entry and exit thresholds drawn for it in
// percent of its neighbours ("never" for an exit that never comes), its
// state at the last step (1 taking part) and the first step it took part at
// (empty: never): "node,name,entry,exit,state,first_step".
std::string NodeStatesCsv(const std::vector<std::int32_t>& first, const std::vector<std::uint8_t>& last, const std::vector<std::string>* names,
    const NodeThresholds& thresholds);

}
