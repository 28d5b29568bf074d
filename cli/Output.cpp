/*
 * Formats numbers, table rows and lists of levels as text. A caller starts a string with
 * TableStart, which is empty unless the format is CSV, adds rows with AppendRow and hands the
 * whole to Print.
 */
#include "Output.h"

#include "platform/core/FileOutput.h"
#include "platform/core/NumberText.h"

namespace tolvane::cli {

void Print(std::string_view text)
{
    WriteStandardOutput(text);
}

std::string Decimal(double value)
{
    return ShortestDecimal(value);
}

std::string TableStart(Format format, const char* csvHeader)
{
    return format == Format::Csv ? std::string(csvHeader) + '\n' : std::string();
}

char FieldSeparator(Format format)
{
    return format == Format::Csv ? ',' : '\t';
}

void AppendRow(std::string& text, const std::vector<std::string>& fields, Format format)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += FieldSeparator(format);
        text += fields[i];
    }
    text += '\n';
}

std::string Levels(const std::vector<int>& levels, const char* separator)
{
    std::string text;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i > 0)
            text += separator;
        text += std::to_string(levels[i]);
    }
    return text;
}

std::string Ranges(const std::vector<int>& levels, char separator)
{
    std::string text;
    // Each pass takes one run of consecutive levels, from i to j, and goes on after it: 0, 1, 2, 5
    // gives 0-2 and then 5 alone. The levels must be ascending without duplicates to come out as
    // the fewest ranges; 3, 3 is written twice.
    for (std::size_t i = 0; i < levels.size();) {
        std::size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1)
            ++j;
        if (!text.empty())
            text += separator;
        text += std::to_string(levels[i]);
        if (j > i)
            text += '-' + std::to_string(levels[j]);
        i = j + 1;
    }
    return text;
}

}
