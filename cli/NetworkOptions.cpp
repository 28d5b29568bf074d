/*
 * Declares the options that describe a network, refuses combinations that contradict each other,
 * and turns the texts into the population a run takes. NetworkOptions goes through a fixed order:
 * Add binds its strings to the command line, Check parses them once the line is read, and Prepare
 * reads the graph file or weighs the memory a family needs; only then is the population complete.
 * The free functions hold the rules and the file reading apart from the class, so that they work
 * on plain strings and give the same wording wherever they are called.
 */
#include "NetworkOptions.h"
#include "graph/Memory.h"

#include "PlanOptions.h"

#include "graph/GraphCache.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <tuple>

namespace tolvane::cli {

CLI::Option* AddGraphFormat(CommandLine& line, std::string& text)
{
    return line.Add("--graph-format", text, "F", "with --graph-file: read it as edgelist, csv (a header names the columns), mtx (Matrix Market), graphml, gml, pajek or gt (graph-tool's binary format) (default: as its content shows)")
        ->check(OneOf({ "edgelist", "csv", "mtx", "graphml", "gml", "pajek", "gt" }));
}

CLI::Option* AddGraphCache(CommandLine& line, bool& flag)
{
    return line.Flag("--graph-cache", flag,
        "with --graph-file: keep what is read beside the file, as FILE.tolvane-cache, and read that instead while the file is unchanged");
}

graph::GraphFile ReadGraph(const std::string& path, bool directed, const std::string& format, bool cached, const std::vector<std::string>& values)
{
    // `values` is handed to the reader before it starts, as the properties to keep;
    // ReadGraphWithThresholds later looks them up by the same names.
    graph::ReadControl control;
    control.nodeValues = values;
    return cached ? graph::ReadGraphFileCached(path, directed, control, GraphFormatFrom(format))
                  : graph::ReadGraphFile(path, directed, control, GraphFormatFrom(format));
}

graph::GraphFile ReadGraphWithThresholds(const std::string& path, bool directed, const std::string& format, bool cached, const std::string& entryFrom,
    const std::string& exitFrom)
{
    // Only names that were given are asked for. With both options empty the list is empty, the
    // loop below does nothing and this is a plain ReadGraph.
    std::vector<std::string> values;
    for (const std::string* name : { &entryFrom, &exitFrom })
        if (!name->empty())
            values.push_back(*name);
    graph::GraphFile file = ReadGraph(path, directed, format, cached, values);
    for (const std::string& name : values) {
        const std::vector<double>& numbers = file.nodeValues.at(name);
        // Infinities are refused as well as NaN, so whoever uses these values as thresholds can
        // count on finite numbers. The first bad node ends the reading, named as the file names
        // it.
        for (std::size_t node = 0; node < numbers.size(); ++node)
            if (!std::isfinite(numbers[node]))
                throw std::runtime_error(path + ": node " + file.names[node] + "'s " + name + " is no number (" + std::to_string(numbers[node]) + ")");
    }
    return file;
}

void CheckThresholdsFrom(const std::string& entryFrom, const std::string& exitFrom, const std::string& file, const std::string& entryText,
    const std::string& exitText, const char* entryOption, const char* exitOption)
{
    // Both options go through the same two tests, with pointers in the tuples to avoid copying the
    // strings. A missing file is told before a clash with the distribution, and an empty name
    // means the option was not given.
    for (const auto& [from, option, given, other] : { std::tuple { &entryFrom, "--entry-from", &entryText, entryOption }, { &exitFrom, "--exit-from", &exitText, exitOption } }) {
        if (from->empty())
            continue;
        if (file.empty())
            throw CLI::ValidationError(option, "reads the thresholds from a graph file's nodes: give --graph-file");
        if (!given->empty())
            throw CLI::ValidationError(option, std::string("give ") + other + " or " + option + ", not both");
    }
}

graph::GraphFormat GraphFormatFrom(const std::string& text)
{
    // The option's own check admits only the listed words, so falling back to Detect matters for
    // the empty text of an option that was not given.
    return text.empty() ? graph::GraphFormat::Detect : graph::ParseGraphFormat(text).value_or(graph::GraphFormat::Detect);
}

void TellReading(const std::string& path, const graph::GraphFile& file)
{
    if (file.dropped.selfLoops || file.dropped.repeated)
        std::fprintf(stderr, "tolvane-cli: %s: %llu self-loops and %llu repeated edges dropped\n", path.c_str(),
            static_cast<unsigned long long>(file.dropped.selfLoops), static_cast<unsigned long long>(file.dropped.repeated));
    for (const std::string& note : file.notes)
        std::fprintf(stderr, "tolvane-cli: %s: note: %s\n", path.c_str(), note.c_str());
}

CLI::Validator NodeThresholdText(bool exit)
{
    // A text passes if either parser takes it. Check relies on this: whatever ParseCount does not
    // take there must be a distribution, since its result is dereferenced untested.
    return Requiring(DistributionWords(exit) + " or count:K (K = 0 … " + std::to_string(graph::MaxCountThreshold) + ")",
        [exit](const std::string& text) { return ParseDistribution(text, exit).has_value() || graph::ParseCount(text).has_value(); });
}

void NetworkOptions::Add(CommandLine& line, bool withStart, bool required)
{
    // Kept for Check, which has no parameter of its own to tell whether a missing graph is an
    // error.
    m_required = required;
    // The options write into this object's members, so it must stay in place until the line has
    // been parsed. The check here only tests the text and reports the parser's own problem; Check
    // parses it again to keep the family.
    line.Add("--graph", m_familyText, "FAMILY", "a graph family: er:N,Z, regular:N,K, ring:N,R, ws:N,R,P, ba:N,M, config:N,poisson:Z|powerlaw:G,KMIN,KMAX")
        ->check(Throwing([](const std::string& text) {
            if (const graph::FamilyText family = graph::ParseFamily(text); !family.family)
                throw std::runtime_error(family.problem);
        }));
    line.Add("--graph-file", m_graphFile, "PATH", "a graph file: an edge list (blanks or commas, # or % comments), CSV with a header, Matrix Market, GraphML, GML, Pajek or graph-tool's .gt, told by its content; compressed with gzip, xz, zstd or bzip2 or not")->check(PathName());
    line.Flag("--directed", m_directed, "the edge list's edges are directed: influence runs from the first name to the second");
    AddGraphFormat(line, m_graphFormat);
    AddGraphCache(line, m_graphCache);
    line.Add("--entry", m_entryText, "DIST", "the entry thresholds, in percent of neighbours (" + DistributionWords(false) + "), or count:K, K neighbours")
        ->check(NodeThresholdText(false));
    line.Add("--exit", m_exitText, "DIST", "the exit thresholds (default never; count:K: from K neighbours on)")->check(NodeThresholdText(true));
    line.Add("--entry-from", m_entryFrom, "NAME",
        "with --graph-file: every node's own entry threshold, in percent of neighbours, from the file's vertex property (.gt) or attribute (GraphML, GML) NAME");
    line.Add("--exit-from", m_exitFrom, "NAME", "with --graph-file: every node's own exit threshold from the file's property NAME");
    AddCrowd(line, m_population.crowd, Crowd::Random);
    line.Add("--seeds", m_seedsText, "CHOICE", "nodes held taking part: random:FRACTION, count:K, top-degree:K or nodes:LIST (default count:1)")
        ->check(Requiring("random:FRACTION, count:K, top-degree:K or nodes:LIST", [](const std::string& text) { return graph::ParseChoice(text, false).has_value(); }));
    // Without the option m_startText stays empty, and Check then leaves the population's start
    // unset.
    if (withStart)
        line.Add("--start", m_startText, "CHOICE", "nodes taking part at step 0 only: random:FRACTION")
            ->check(Requiring("random:FRACTION with 0 ≤ FRACTION ≤ 1", [](const std::string& text) { return graph::ParseChoice(text, true).has_value(); }));
}

void CheckGraphChoice(const std::string& family, const std::string& file, bool directed, const std::string& format, bool cache)
{
    if (!family.empty() && !file.empty())
        throw CLI::ValidationError("--graph", "give a graph family (--graph) or a graph file (--graph-file), not both");
    if (directed && file.empty())
        throw CLI::ValidationError("--directed", "only a graph file has directed edges: give --graph-file");
    if (!format.empty() && file.empty())
        throw CLI::ValidationError("--graph-format", "is how a graph file is read: give --graph-file");
    if (cache && file.empty())
        throw CLI::ValidationError("--graph-cache", "keeps a graph file's reading: give --graph-file");
}

void NetworkOptions::Check()
{
    // With no graph and none required, the command goes on without a network, so thresholds or
    // seeds given here would be silently ignored; they are refused instead. CheckGraphChoice still
    // runs, since --directed, --graph-format and --graph-cache need a file.
    if (!Given()) {
        if (m_required)
            throw CLI::ValidationError("--graph", "give a graph family (--graph) or a graph file (--graph-file), one of them");
        for (const auto& [text, option] : { std::pair { &m_entryText, "--entry" }, { &m_exitText, "--exit" }, { &m_seedsText, "--seeds" } })
            if (!text->empty())
                throw CLI::ValidationError(option, "belongs to a network population: give --graph or --graph-file too");
        CheckGraphChoice(m_familyText, m_graphFile, m_directed, m_graphFormat, m_graphCache);
        return;
    }
    CheckGraphChoice(m_familyText, m_graphFile, m_directed, m_graphFormat, m_graphCache);
    CheckThresholdsFrom(m_entryFrom, m_exitFrom, m_graphFile, m_entryText, m_exitText, "--entry", "--exit");
    // CheckThresholdsFrom has already refused both together, so past this line exactly one source
    // of entry thresholds is given.
    if (m_entryText.empty() && m_entryFrom.empty())
        throw CLI::ValidationError("--entry", "the entry thresholds are needed (--entry DIST, or --entry-from NAME with a graph file)");
    if (!m_familyText.empty()) {
        const graph::FamilyText family = graph::ParseFamily(m_familyText);
        if (!family.family)
            throw CLI::ValidationError("--graph", family.problem);
        m_population.family = *family.family;
    }
    m_population.entryCount = graph::ParseCount(m_entryText);
    // The entry distribution must hold something even when the thresholds come from elsewhere, so
    // const:0 fills it. With count:3, entryCount is 3 and entry is const:0; with --entry-from,
    // entryCount is empty and Prepare sets entryValues.
    m_population.entry = *ParseDistribution(m_entryText.empty() || m_population.entryCount ? "const:0" : m_entryText, false);
    m_population.exitCount = graph::ParseCount(m_exitText);
    // With no --exit, both the count and the distribution stay unset, which ExitText shows as
    // "never" unless --exit-from names a property.
    if (!m_exitText.empty() && !m_population.exitCount)
        m_population.exit = *ParseDistribution(m_exitText, true);
    m_population.seeds = graph::ParseChoice(m_seedsText.empty() ? "count:1" : m_seedsText, false).value();
    if (!m_startText.empty())
        m_population.start = *graph::ParseChoice(m_startText, true);
}

void NetworkOptions::Prepare(int copies, bool verbose)
{
    const auto tell = [&](std::uint64_t bytes) {
        // Rounds up to whole units of 2^20 bytes, so 1 byte is told as 1 MB and 1048577 bytes as 2
        // MB.
        if (verbose)
            std::fprintf(stderr, "tolvane-cli: %s: about %llu MB at the peak\n", GraphText().c_str(), static_cast<unsigned long long>((bytes + (1 << 20) - 1) >> 20));
    };
    if (m_population.family) {
        const std::uint64_t bytes = graph::FamilyBytes(*m_population.family);
        // The product is capped instead of wrapping round to a small number that would pass the
        // memory check. With 2^62 bytes and 8 copies the limit is 2^61 - 1, so the result is
        // UINT64_MAX. `copies` must be at least 1, as it divides here.
        const std::uint64_t all = bytes > UINT64_MAX / static_cast<std::uint64_t>(copies) ? UINT64_MAX : bytes * static_cast<std::uint64_t>(copies);
        graph::CheckMemory(all, "the graph " + m_familyText + (copies > 1 ? " (on " + std::to_string(copies) + " threads)" : std::string()),
            copies > 1 ? "use fewer nodes or --threads 1" : "use fewer nodes");
        tell(all);
        return;
    }
    m_file = ReadGraphWithThresholds(m_graphFile, m_directed, m_graphFormat, m_graphCache, m_entryFrom, m_exitFrom);
    TellReading(m_graphFile, *m_file);
    // These point into m_file, so they are set only after it is filled. Reading another file into
    // m_file, or copying this object and dropping the first one, would leave them dangling.
    m_population.entryValues = m_entryFrom.empty() ? nullptr : &m_file->nodeValues.at(m_entryFrom);
    m_population.exitValues = m_exitFrom.empty() ? nullptr : &m_file->nodeValues.at(m_exitFrom);
    // The reading counted one run; the other threads run beside it.
    const std::uint64_t runs = graph::RunBytes(m_file->graph.Nodes()) * static_cast<std::uint64_t>(copies - 1);
    // One thread gives 0 extra bytes; four threads give three times RunBytes. The peak of the
    // reading is added only for the message below.
    graph::CheckMemory(runs, "runs on " + m_graphFile + " on " + std::to_string(copies) + " threads", "use --threads 1");
    tell(m_file->peakBytes + runs);
    m_population.file = &*m_file;
}

}
