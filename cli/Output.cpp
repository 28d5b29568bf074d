#include "Output.h"

#include "platform/core/FileOutput.h"

#include "platform/core/NumberText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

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
    return JsonDump(document) + '\n';
}

Json MetaJson(const RunMeta& meta)
{
    Json json { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION }, { "file", meta.file }, { "sha256", meta.sha256 },
        { "data_set", meta.dataSet }, { "members", meta.members }, { "rows", meta.rows } };
    if (!meta.seeds.empty())
        json["seeds"] = meta.seeds;
    if (meta.steps)
        json["steps"] = *meta.steps;
    else
        json["steps"] = "until settled";
    return json;
}

std::string Decimal(double value)
{
    return ShortestDecimal(value);
}

}

std::string JsonDump(const nlohmann::ordered_json& json)
{
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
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

std::string FormatCurve(const Curve& curve, Format format, const RunMeta& meta)
{
    if (format == Format::Json)
        return JsonText(Json { { "meta", MetaJson(meta) }, { "curve", Numbers(curve) } });
    std::string text = TableStart(format, "level,value");
    for (std::size_t level = 0; level < curve.size(); ++level)
        text += std::to_string(level) + FieldSeparator(format) + Decimal(curve[level]) + '\n';
    return text;
}

RunWriter::RunWriter(RunLayout layout, Format format, const RunMeta& meta, bool csvMeta, std::optional<double> start, Sink write)
    : m_layout(layout)
    , m_format(format)
    , m_write(std::move(write))
{
    if (format == Format::Json) {
        // {"meta":…,"seed":…,"trajectory":[…]} for one run, {"meta":…,"runs":[{…},…]} for several.
        m_text = "{\"meta\":";
        m_text += JsonDump(MetaJson(meta));
        m_text += layout == RunLayout::Single ? "," : ",\"runs\":[";
        return;
    }
    if (format == Format::Csv && csvMeta) {
        if (meta.seeds.empty()) {
            m_text += "# start=";
            m_text += Decimal(start.value_or(0));
        } else {
            m_text += layout == RunLayout::Single ? "# seed=" : "# seeds=";
            for (std::size_t i = 0; i < meta.seeds.size(); ++i) {
                if (i > 0)
                    m_text += ',';
                m_text += std::to_string(meta.seeds[i]);
            }
        }
        m_text += '\n';
    }
    m_text += TableStart(format, layout == RunLayout::Single ? "step,level" : "run,seed,step,level");
}

void RunWriter::BeginRun(std::optional<std::uint32_t> seed, double start)
{
    ++m_number;
    m_step = 0;
    if (m_format == Format::Json) {
        if (m_layout == RunLayout::Several)
            m_text += m_number > 1 ? ",{" : "{";
        m_text += seed ? "\"seed\":" + std::to_string(*seed) : "\"start\":" + JsonDump(Number(start));
        m_text += ",\"trajectory\":[";
        return;
    }
    const char separator = FieldSeparator(m_format);
    m_front = m_layout == RunLayout::Single ? std::string()
                                            : std::to_string(m_number) + separator + (seed ? std::to_string(*seed) : std::string()) + separator;
}

void RunWriter::Level(double level)
{
    if (m_format == Format::Json) {
        if (m_step > 0)
            m_text += ',';
        m_text += JsonDump(Number(level));
    } else {
        m_text += m_front + std::to_string(m_step) + FieldSeparator(m_format) + Decimal(level) + '\n';
    }
    ++m_step;
    Flush(false);
}

void RunWriter::EndRun()
{
    if (m_format == Format::Json)
        m_text += m_layout == RunLayout::Several ? "]}" : "]";
}

void RunWriter::Finish()
{
    if (m_format == Format::Json)
        m_text += m_layout == RunLayout::Several ? "]}\n" : "}\n";
    Flush(true);
}

void RunWriter::Flush(bool always)
{
    constexpr std::size_t Chunk = 1 << 16;
    if (always || m_text.size() >= Chunk) {
        m_write(m_text);
        m_text.clear();
    }
}

std::string FormatEquilibria(const Equilibria& equilibria, const std::vector<Crossing>& crossings, Format format, const RunMeta& meta)
{
    const Cycle* highest = nullptr;
    for (const auto& cycle : equilibria.cycles)
        if (cycle.kind == CycleKind::Attracting && (!highest || cycle.Top() > highest->Top()))
            highest = &cycle;
    auto crossingLevel = [](const Crossing& crossing) {
        return crossing.from == crossing.to ? Decimal(crossing.from) : Decimal(crossing.from) + "-" + Decimal(crossing.to);
    };
    std::string text;
    switch (format) {
    case Format::Text: {
        for (const auto& cycle : equilibria.cycles) {
            const std::string basin = cycle.basin.empty() ? "none" : Ranges(cycle.basin, ',');
            text += Levels(cycle.levels, " ") + '\t' + CycleKindName(cycle.kind) + '\t' + basin + '\n';
        }
        text += "tipping boundaries\t" + (equilibria.tippingBoundaries.empty() ? std::string("none") : Levels(equilibria.tippingBoundaries, ",")) + '\n';
        text += "critical mass\t"
            + (equilibria.criticalMass ? std::to_string(*equilibria.criticalMass) : "none (" + equilibria.noCriticalMass + ")") + '\n';
        for (const auto& crossing : crossings)
            text += "crossing\t" + crossingLevel(crossing) + '\t' + CrossingKindName(crossing.kind) + '\n';
        return text;
    }
    case Format::Csv: {
        // The critical mass stands on the row of the highest attracting cycle.
        text += "cycle,period,kind,basin_size,basin,critical_mass\n";
        for (const auto& cycle : equilibria.cycles) {
            const std::string criticalMass = &cycle == highest && equilibria.criticalMass ? std::to_string(*equilibria.criticalMass) : "";
            text += Levels(cycle.levels, " ") + ',' + std::to_string(cycle.Period()) + ',' + CycleKindName(cycle.kind) + ','
                + std::to_string(cycle.basin.size()) + ',' + Ranges(cycle.basin, ' ') + ',' + criticalMass + '\n';
        }
        return text;
    }
    case Format::Json: {
        Json cycles = Json::array();
        for (const auto& cycle : equilibria.cycles)
            cycles.push_back(Json { { "levels", cycle.levels }, { "period", cycle.Period() }, { "kind", CycleKindName(cycle.kind) }, { "basin", cycle.basin } });
        Json crossingList = Json::array();
        for (const auto& crossing : crossings)
            crossingList.push_back(Json { { "from", Number(crossing.from) }, { "to", Number(crossing.to) }, { "kind", CrossingKindName(crossing.kind) } });
        Json document { { "meta", MetaJson(meta) }, { "cycles", cycles }, { "tipping_boundaries", equilibria.tippingBoundaries } };
        if (equilibria.criticalMass) {
            document["critical_mass"] = *equilibria.criticalMass;
        } else {
            document["critical_mass"] = nullptr;
            document["no_critical_mass"] = equilibria.noCriticalMass;
        }
        document["crossings"] = crossingList;
        return JsonText(document);
    }
    }
    return text;
}

std::string FormatSweep(const std::vector<SweepRow>& rows, const Equilibria& equilibria, Format format, const RunMeta& meta, bool withSteps)
{
    auto cycleOf = [&](const SweepRow& row) { return Levels(equilibria.cycles[row.cycle].levels, " "); };
    if (format == Format::Json) {
        Json sweep = Json::array();
        for (const auto& row : rows)
            sweep.push_back(Json { { "start", row.start }, { "final", row.final }, { "cycle", equilibria.cycles[row.cycle].levels }, { "steps", row.steps } });
        return JsonText(Json { { "meta", MetaJson(meta) }, { "sweep", sweep } });
    }
    std::string text = TableStart(format, withSteps ? "start,final,cycle,steps" : "start,final,cycle");
    const char separator = FieldSeparator(format);
    for (const auto& row : rows) {
        text += std::to_string(row.start) + separator + std::to_string(row.final) + separator + cycleOf(row);
        if (withSteps)
            text += separator + std::to_string(row.steps);
        text += '\n';
    }
    return text;
}

std::string FormatCheck(const FileDiagnosis& diagnosis, const std::string& file, Format format)
{
    static const char* const Labels[] = { "ＴＶ", "服装" };
    if (format == Format::Json) {
        Json sets = Json::array();
        for (int set = 0; set < DataSetCount; ++set) {
            const auto& counts = diagnosis.dataSets[static_cast<std::size_t>(set)];
            sets.push_back(Json { { "data_set", set }, { "label", Labels[set] }, { "members", counts.members }, { "non_members", counts.nonMembers },
                { "never_leave", counts.neverLeave }, { "negative_entries", counts.negativeEntries },
                { "negative_entry_lines", counts.negativeEntryLines } });
        }
        Json document { { "file", file }, { "rows", diagnosis.rows }, { "data_sets", sets } };
        document["blank_record_line"] = diagnosis.blankRecordLine ? Json(*diagnosis.blankRecordLine) : Json(nullptr);
        document["padded_record"] = diagnosis.paddedRecord ? Json { { "line", diagnosis.paddedRecord->line }, { "numbers", diagnosis.paddedRecord->numbers } } : Json(nullptr);
        document["number_format_error"] = diagnosis.numberFormat ? Json { { "line", diagnosis.numberFormat->line }, { "text", diagnosis.numberFormat->text } } : Json(nullptr);
        return JsonText(document);
    }
    std::string text = "rows\t" + std::to_string(diagnosis.rows) + '\n';
    for (int set = 0; set < DataSetCount; ++set) {
        const auto& counts = diagnosis.dataSets[static_cast<std::size_t>(set)];
        text += "data set " + std::to_string(set) + " " + Labels[set] + "\tmembers " + std::to_string(counts.members) + ", non-members "
            + std::to_string(counts.nonMembers) + " (entry above 100), never leave " + std::to_string(counts.neverLeave) + '\n';
        for (long long line : counts.negativeEntryLines)
            text += "negative entry\tline " + std::to_string(line) + ", data set " + std::to_string(set) + ": the data set cannot be read\n";
        if (counts.negativeEntries > static_cast<std::int64_t>(counts.negativeEntryLines.size()))
            text += "negative entry\t" + std::to_string(counts.negativeEntries - static_cast<std::int64_t>(counts.negativeEntryLines.size()))
                + " more in data set " + std::to_string(set) + " (" + std::to_string(counts.negativeEntries) + " in all)\n";
    }
    if (diagnosis.paddedRecord)
        text += "padded record\tline " + std::to_string(diagnosis.paddedRecord->line) + ": the file ends after " + std::to_string(diagnosis.paddedRecord->numbers)
            + " of its 4 numbers; the rest count as 0\n";
    if (diagnosis.blankRecordLine)
        text += "blank record\tline " + std::to_string(*diagnosis.blankRecordLine)
            + ": blank content after the last record counts as a record of zeros, a member who always takes part\n";
    if (diagnosis.numberFormat) {
        const std::string& bad = diagnosis.numberFormat->text;
        // An editor's byte-order mark looks like nothing at all on screen.
        const std::string shown = bad.starts_with("\xEF\xBB\xBF") ? "a byte-order mark (EF BB BF) before '" + Printable(bad.substr(3)) + "'"
                                                                   : "'" + Printable(bad) + "'";
        text += "number format\tline " + std::to_string(diagnosis.numberFormat->line) + ": " + shown + " is not a whole number; reading stops here\n";
    }
    return text;
}

}
