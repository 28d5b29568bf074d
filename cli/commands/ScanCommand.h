#pragma once

// The scan command, in two files: the well-mixed scan (Scan.cpp) and the
// scan over graphs (ScanOverGraphs.cpp), with what both write through.

#include "commands/Commands.h"

#include "Json.h"
#include "graph/NetworkScan.h"
#include "Output.h"
#include "ScanPicture.h"
#include "Seeds.h"

#include "model/Scan.h"

#include <array>
#include <optional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane::cli::commands::scanning {

// "random:F", "count:K": a choice (or what `kinds` name: "partial" for an
// update) whose number is a name, the varied one, checked once the grid is
// known.
bool NamesANumber(const std::string& text, std::initializer_list<std::string_view> kinds = { "random", "count", "top-degree" });
// A value in JSON: a member count as a whole number.
Json ValueJson(double value, bool memberCount);
// The head of a well-mixed scan's JSON.
Json MetaJson(const ScanSetup& scan);
// A value of many crowds or graphs in the picture: its quartiles and the
// share of them that ended at each level.
ScanPlotRow DistributionPoint(double value, double q25, double median, double q75, const std::array<int, CurveLevels>& histogram, int count);

// Writes rows as they come: a table, or one JSON document whose rows are
// separated by commas across blocks.
class RowWriter {
public:
    RowWriter(Format format, bool header, const ScanSetup& scan, const char* csvHeader, const std::optional<Json>& meta = std::nullopt)
        : m_format(format)
    {
        if (m_format == Format::Json)
            Print("{\"meta\":" + JsonDump(meta ? *meta : MetaJson(scan)) + ",\"rows\":[");
        else if (m_format == Format::Csv && header)
            Print(std::string(csvHeader) + "\n");
    }

    void Row(const std::vector<std::string>& fields, const Json& json)
    {
        if (m_format == Format::Json) {
            if (!m_first)
                m_text += ',';
            m_text += JsonDump(json);
        } else {
            AppendRow(m_text, fields, m_format);
        }
        m_first = false;
    }

    void Flush()
    {
        Print(m_text);
        m_text.clear();
    }

    void Finish()
    {
        Flush();
        if (m_format == Format::Json)
            Print("]}\n");
    }

private:
    Format m_format;
    std::string m_text;
    bool m_first = true;
};

class ScanCommand : public Command {
public:
    explicit ScanCommand(CommandLine& line);
    void Run() override;
    // --shard K/N (reproduce's too).
    static std::pair<int, int> Shard(const std::string& text);

private:
    void RunOverGraphs();
    static Json NetworkMeta(const graph::NetworkScanSetup& setup);
    // The options that hang together, checked together.
    void Finish();
    void FinishOverGraphs();

    ScanSetup m_scan;
    std::optional<graph::NetworkScanSetup> m_network;
    std::string m_graph, m_graphFile, m_graphFormat, m_seedChoice, m_global, m_update, m_steps, m_settleLimit, m_entryFrom, m_exitFrom;
    bool m_theory = false;
    bool m_cycles = false;
    bool m_directed = false, m_graphCache = false;
    bool m_crowdGiven = false;
    SeedOptions m_seeds;
    Format m_format = Format::Text;
    std::string m_members, m_vary, m_repeats, m_dataSet, m_start, m_plot, m_shard, m_threads;
    std::array<std::string, 4> m_distributions;
    bool m_force = false;
    bool m_noHeader = false;
    bool m_header = true;
};

}
