#include "Output.h"

#include "platform/core/NumberText.h"

#include <nlohmann/json.hpp>

#include <cmath>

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

using Json = nlohmann::ordered_json;

// A level or a percentage: whole values as integers (29, not 29.0), the
// others in the shortest form that reads back exactly.
Json Number(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0)
        return static_cast<std::int64_t>(value);
    return value;
}

template<typename Values>
Json Numbers(const Values& values)
{
    Json array = Json::array();
    for (double value : values)
        array.push_back(Number(value));
    return array;
}

std::string JsonText(const Json& document)
{
    return document.dump() + '\n';
}

// Index and value lines: text "I<TAB>V", CSV with a header, JSON one array
// under `key` after the members of `json`.
template<typename Values>
std::string FormatSeries(const Values& values, Format format, const char* csvHeader, Json json, const char* key)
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
        json[key] = Numbers(values);
        return JsonText(json);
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
    return FormatSeries(curve, format, "level,value", Json::object(), "curve");
}

std::string FormatRun(const Trajectory& levels, std::uint32_t seed, Format format)
{
    return FormatSeries(levels, format, "step,level", Json { { "seed", seed } }, "trajectory");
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
    case Format::Json: {
        Json attractors = Json::array();
        for (const auto& attractor : equilibria.attractors)
            attractors.push_back({ { "levels", attractor.levels }, { "kind", CycleKindName(attractor.kind) }, { "basin", attractor.basin } });
        Json document { { "attractors", attractors }, { "critical_mass", nullptr } };
        if (equilibria.criticalMass)
            document["critical_mass"] = *equilibria.criticalMass;
        return JsonText(document);
    }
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
    case Format::Json: {
        Json sweep = Json::array();
        for (const auto& row : rows)
            sweep.push_back({ { "start", row.start }, { "final", row.final }, { "cycle", equilibria.attractors[row.attractor].levels } });
        return JsonText(Json { { "sweep", sweep } });
    }
    }
    return text;
}

}
