#pragma once

#include "Format.h"

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::cli {

// Everything a command prints goes through here, to the shared writer's
// checked standard output.
void Print(std::string_view text);

// A number in the shortest form that reads back exactly.
std::string Decimal(double value);

// Text and CSV tables differ only in their field separator and CSV's header
// line: the start of such a table, and the separator.
std::string TableStart(Format format, const char* csvHeader);
char FieldSeparator(Format format);
// A table's row: `fields` joined by the format's separator, and a line break.
void AppendRow(std::string& text, const std::vector<std::string>& fields, Format format);

// Whole numbers joined by `separator`.
std::string Levels(const std::vector<int>& levels, const char* separator);

// Start levels as ranges: 0-33,35,40-99 (with `separator` between ranges).
std::string Ranges(const std::vector<int>& levels, char separator);

}
