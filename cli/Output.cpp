#include "Output.h"

#include "platform/NumberText.h"

namespace tolvane::cli {

namespace {

template<typename Container, typename Write>
std::string Joined(const Container& items, const char* separator, Write write)
{
    std::string text;
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            text += separator;
        first = false;
        text += write(item);
    }
    return text;
}

std::string Whole(int value)
{
    return std::to_string(value);
}

std::string Levels(const std::vector<int>& levels, const char* separator)
{
    return Joined(levels, separator, Whole);
}

// Text and CSV tables differ only in their field separator and CSV's header
// line: the start of such a table.
std::string TableStart(Format format, const char* csvHeader)
{
    return format == Format::Csv ? std::string(csvHeader) + '\n' : std::string();
}

char FieldSeparator(Format format)
{
    return format == Format::Csv ? ',' : '\t';
}

// Index and value lines: text "I<TAB>V", CSV with a header, JSON one array under `key`.
template<typename Values>
std::string FormatSeries(const Values& values, Format format, const char* csvHeader, const std::string& jsonPrefix, const char* key)
{
    switch (format) {
    case Format::Text:
    case Format::Csv: {
        std::string text = TableStart(format, csvHeader);
        for (std::size_t i = 0; i < values.size(); ++i)
            text += std::to_string(i) + FieldSeparator(format) + ShortestDecimal(values[i]) + '\n';
        return text;
    }
    case Format::Json:
        return "{" + jsonPrefix + "\"" + key + "\":[" + Joined(values, ",", ShortestDecimal) + "]}\n";
    }
    return {};
}

}

std::string Ranges(const std::vector<int>& levels, char separator)
{
    std::string text;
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

std::string FormatCurve(const Curve& curve, Format format)
{
    return FormatSeries(curve, format, "level,value", "", "curve");
}

std::string FormatRun(const Trajectory& levels, std::uint32_t seed, Format format)
{
    return FormatSeries(levels, format, "step,level", "\"seed\":" + std::to_string(seed) + ",", "trajectory");
}

std::string FormatEquilibria(const Equilibria& equilibria, Format format)
{
    const std::string criticalMass = equilibria.criticalMass ? std::to_string(*equilibria.criticalMass) : "";
    std::string text;
    switch (format) {
    case Format::Text:
        for (const auto& attractor : equilibria.attractors)
            text += Levels(attractor.levels, " ") + '\t' + CycleKindName(attractor.kind) + '\t' + Ranges(attractor.basin, ',') + '\n';
        text += "critical mass\t" + (equilibria.criticalMass ? criticalMass : std::string("none")) + '\n';
        return text;
    case Format::Csv: {
        // The critical mass stands on the row of the highest stable level.
        const Attractor* highestStable = nullptr;
        for (const auto& attractor : equilibria.attractors)
            if (attractor.kind == CycleKind::Stable)
                highestStable = &attractor;
        text += "cycle,kind,basin_size,basin,critical_mass\n";
        for (const auto& attractor : equilibria.attractors) {
            text += Levels(attractor.levels, " ") + ',' + CycleKindName(attractor.kind) + ',' + std::to_string(attractor.basin.size()) + ','
                + Ranges(attractor.basin, ' ') + ',' + (&attractor == highestStable ? criticalMass : "") + '\n';
        }
        return text;
    }
    case Format::Json:
        text += "{\"attractors\":[";
        text += Joined(equilibria.attractors, ",", [](const Attractor& attractor) {
            return "{\"levels\":[" + Levels(attractor.levels, ",") + "],\"kind\":\"" + CycleKindName(attractor.kind) + "\",\"basin\":["
                + Levels(attractor.basin, ",") + "]}";
        });
        text += "],\"critical_mass\":" + (equilibria.criticalMass ? criticalMass : std::string("null")) + "}\n";
        return text;
    }
    return text;
}

std::string FormatSweep(const std::vector<SweepRow>& rows, const Equilibria& equilibria, Format format)
{
    auto cycleOf = [&](const SweepRow& row, const char* separator) { return Levels(equilibria.attractors[row.attractor].levels, separator); };
    std::string text;
    switch (format) {
    case Format::Text:
    case Format::Csv: {
        text = TableStart(format, "start,final,cycle");
        const char separator = FieldSeparator(format);
        for (const auto& row : rows)
            text += std::to_string(row.start) + separator + std::to_string(row.final) + separator + cycleOf(row, " ") + '\n';
        return text;
    }
    case Format::Json:
        text += "{\"sweep\":[";
        text += Joined(rows, ",", [&](const SweepRow& row) {
            return "{\"start\":" + std::to_string(row.start) + ",\"final\":" + std::to_string(row.final) + ",\"cycle\":[" + cycleOf(row, ",") + "]}";
        });
        text += "]}\n";
        return text;
    }
    return text;
}

}
