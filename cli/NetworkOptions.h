#pragma once

#include "CommandLine.h"
#include "graph/GraphFiles.h"

#include "graph/Realisation.h"

#include <optional>
#include <string>

namespace tolvane::cli {

// --graph-format: how a graph file is read, by default as its content
// shows; the format it names.
CLI::Option* AddGraphFormat(CommandLine& line, std::string& text);
graph::GraphFormat GraphFormatFrom(const std::string& text);
// --graph-cache: whether a graph file is read through its cache beside it.
CLI::Option* AddGraphCache(CommandLine& line, bool& flag);
// The graph file, read as --directed, --graph-format and --graph-cache say.
// `values`: the nodes' properties to keep as numbers (see graph::ReadControl).
graph::GraphFile ReadGraph(const std::string& path, bool directed, const std::string& format, bool cached, const std::vector<std::string>& values = {});
// The graph file read as ReadGraph reads it, with each node's own thresholds
// kept where --entry-from and --exit-from name them (an empty name asks for
// none); a node whose value is no finite number is refused.
graph::GraphFile ReadGraphWithThresholds(const std::string& path, bool directed, const std::string& format, bool cached, const std::string& entryFrom,
    const std::string& exitFrom);
// --entry-from and --exit-from in one wording for every command: only with
// a graph file (`file`), and never beside the distribution they replace
// (`entryText` given as `entryOption`, `exitText` as `exitOption`). Throws
// CLI::ValidationError.
void CheckThresholdsFrom(const std::string& entryFrom, const std::string& exitFrom, const std::string& file, const std::string& entryText,
    const std::string& exitText, const char* entryOption, const char* exitOption);
// Says on standard error, once each, what reading `path` dropped (self
// loops, repeated ties) and what it noted (ignored columns …).
void TellReading(const std::string& path, const graph::GraphFile& file);

// The graph options that hang together, in one wording for every command:
// a family or a file, not both; --directed, --graph-format and --graph-cache
// only with a file. Throws CLI::ValidationError.
void CheckGraphChoice(const std::string& family, const std::string& file, bool directed, const std::string& format, bool cache);

// A node's threshold as a network takes it: a distribution of percentages
// of its neighbours, or count:K, K of them.
CLI::Validator NodeThresholdText(bool exit);

// The options that make a network population, for every command that takes
// one: --graph FAMILY or --graph-file PATH [--directed] [--graph-format F]
// [--graph-cache], --entry, --exit,
// --crowd, --seeds and, where asked, --start.
class NetworkOptions {
public:
    // `required`: a graph must be given; otherwise none is also fine (the
    // command then reads its data file) and Given() says which.
    void Add(CommandLine& line, bool withStart, bool required);

    // Checks and parses what was given; throws CLI::ValidationError.
    void Check();

    bool Given() const { return !m_familyText.empty() || !m_graphFile.empty(); }
    // The family's text or the file's path, as the user wrote it.
    const std::string& GraphText() const { return m_familyText.empty() ? m_graphFile : m_familyText; }
    // The thresholds as given: a distribution, or property:NAME for the
    // graph file's own numbers (--entry-from, --exit-from).
    std::string EntryText() const { return m_entryFrom.empty() ? m_entryText : "property:" + m_entryFrom; }
    std::string ExitText() const { return !m_exitFrom.empty() ? "property:" + m_exitFrom : m_exitText.empty() ? "never"
                                                                                                              : m_exitText; }
    const std::optional<graph::Family>& Family() const { return m_population.family; }

    // Reads the graph file, if that is the graph (warning of dropped
    // self-loops and repeated edges), or checks the memory `copies` of the
    // family's graph need at once; `verbose` tells that memory on standard
    // error.
    void Prepare(int copies, bool verbose = false);

    // The population: valid after Check and Prepare, as long as this lives.
    const graph::NetworkPopulation& Population() const { return m_population; }
    const std::vector<std::string>* Names() const { return m_file ? &m_file->names : nullptr; }

private:
    std::string m_familyText, m_graphFile, m_graphFormat, m_entryText, m_exitText, m_entryFrom, m_exitFrom, m_seedsText, m_startText;
    bool m_directed = false, m_graphCache = false, m_required = true;
    std::optional<graph::GraphFile> m_file;
    graph::NetworkPopulation m_population;
};

}
