#pragma once

#include "CommandLine.h"

#include <string>
#include <vector>

namespace tolvane::cli {

// How a command writes its output: a table with tabs, CSV with a header
// line, or one JSON document.
enum class Format { Text,
    Csv,
    Json };

// --format, taking the words given (text, csv and json by default).
void AddFormat(CommandLine& line, Format& format, const std::vector<std::string>& words = { "text", "csv", "json" });

}
