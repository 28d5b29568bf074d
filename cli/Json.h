#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::cli {

using Json = nlohmann::ordered_json;

// A JSON document as text; bytes that are no UTF-8 (in a file's name, say)
// become U+FFFD rather than failing the output.
std::string JsonDump(const Json& json);

// A level or a percentage: whole values as integers (29, not 29.0), the
// others in the shortest form that reads back exactly.
Json Number(double value);

// What a JSON output says about where its numbers came from, so that a run
// can be repeated and cited.
struct RunMeta {
    std::string file;
    std::string sha256;
    int dataSet = 0;
    std::int64_t members = 0;
    std::int64_t rows = 0;
    std::vector<std::uint32_t> seeds;
    std::optional<int> steps;  // none: until settled
};
Json MetaJson(const RunMeta& meta);

// A document with its meta first and then `body`'s members, as one line.
std::string JsonDocument(const RunMeta& meta, const Json& body);

}
