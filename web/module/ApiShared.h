#pragma once

// What the page's C functions share (see Api*.cpp): a text the page gives
// read as a file, the answer's JSON and its mistakes, the lessons made once,
// a request's distributions and network settings. Inside the module only.

#include "model/Analysis.h"
#include "model/Errors.h"
#include "model/MemberFile.h"
#include "model/Population.h"
#include "model/ReactionCurve.h"
#include "model/Scan.h"
#include "model/Theory.h"

#include "graph/Families.h"
#include "graph/GraphFiles.h"
#include "graph/Memory.h"
#include "graph/Realisation.h"

#include "lessons/LessonBook.h"
#include "explorers/NetworkModel.h"
#include "reports/AnalysisJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

namespace tolvane::web {

using Json = nlohmann::ordered_json;

// A text the page gives, put where the readers read files (the module's
// own memory) for as long as this lives: the same readers, the same checks
// and messages as for a file on a disk.
class ScratchFile {
public:
    ScratchFile(const std::string& name, const std::string& text)
        : m_path("/" + (name.find('/') == std::string::npos && !name.empty() && name[0] != '.' ? name : std::string("file.txt")))
    {
        std::FILE* out = std::fopen(m_path.c_str(), "wb");
        const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
        if ((out && std::fclose(out) != 0) || !written) {
            std::remove(m_path.c_str());
            throw std::runtime_error("not enough memory for " + name);
        }
    }
    ~ScratchFile() { std::remove(m_path.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The graph file a request gives as {"name", "text"}.
inline tolvane::graph::GraphFile GivenGraph(const Json& given, bool directed)
{
    const std::string name = given.value("name", std::string("graph.txt"));
    const ScratchFile file(name, given.value("text", std::string()));
    try {
        return tolvane::graph::ReadGraphFile(file.Path(), directed);
    } catch (const std::runtime_error& error) {
        // The reader names the file by where it was put, "/NAME": the page's
        // user knows it by the name they chose.
        std::string message = error.what();
        for (std::size_t at = message.find(file.Path()); at != std::string::npos; at = message.find(file.Path(), at + name.size()))
            message.replace(at, file.Path().size(), name);
        throw std::runtime_error(message);
    }
}

// Each tie of a graph once, as the pairs of its ends' ids, for a picture.
inline Json TiesOf(const tolvane::Adjacency& graph)
{
    Json ties = Json::array();
    for (std::uint32_t node = 0; node < graph.Nodes(); ++node)
        for (std::uint64_t at = graph.offsets[node]; at < graph.offsets[node + 1]; ++at)
            if (graph.directed || graph.seenBy[at] > node) {
                ties.push_back(graph.seenBy[at]);
                ties.push_back(node);
            }
    return ties;
}

inline char* Give(const Json& document)
{
    const std::string text = document.dump(-1, ' ', false, Json::error_handler_t::replace);
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

template <typename Work>
inline char* Answer(Work&& work)
{
    try {
        return Give(work());
    } catch (const std::exception& error) {
        return Give(Json { { "error", tolvane::DataProblemText(error, false).value_or(error.what()) } });
    }
}

inline tolvane::Curve CurveOf(const tolvane::MemberTable& members)
{
    tolvane::Curve curve {};
    tolvane::BuildReactionCurve(members, curve);
    return curve;
}

inline tolvane::Curve CurveOf(const char* dataText, int dataSet)
{
    return CurveOf(tolvane::ParseMembers(dataText ? dataText : "", dataSet));
}

// How many members enter at each level 0 … 100, and leave at each level
// 0 … 100 (those who never leave apart).
inline Json Thresholds(const tolvane::MemberTable& members)
{
    Json entries = Json::array(), exits = Json::array();
    std::int64_t never = 0;
    for (int level = 0; level < tolvane::EntryLevels; ++level) {
        std::int64_t entering = 0, leaving = 0;
        for (int slot = 0; slot < tolvane::ExitSlots; ++slot)
            entering += members.Count(level, slot);
        for (int entry = 0; entry < tolvane::EntryLevels; ++entry)
            leaving += members.Count(entry, level);
        never += members.Count(level, tolvane::NeverExitSlot);
        entries.push_back(entering);
        exits.push_back(leaving);
    }
    return Json { { "members", members.MemberCount() }, { "rows", members.RowCount }, { "entries", entries }, { "exits", exits }, { "never", never } };
}

inline Json Numbers(const tolvane::Curve& curve)
{
    Json values = Json::array();
    for (double value : curve)
        values.push_back(value);
    return values;
}

}

namespace tolvane::web {

// The karate club for its lesson, read from the text the page gives (the
// examples' graphs/karate.txt), through the same reader as every graph.
inline std::shared_ptr<const tolvane::graph::GraphFile> Club(const std::string& text)
{
    if (text.empty())
        return nullptr;
    return std::make_shared<tolvane::graph::GraphFile>(GivenGraph(Json { { "name", "karate.txt" }, { "text", text } }, false));
}

// The lessons, made once for the club the page gave.
inline const std::vector<tolvane::explorer::BookLesson>& Book(const std::string& clubText)
{
    static std::string madeFor;
    static std::vector<tolvane::explorer::BookLesson> book;
    static bool made = false;
    if (!made || madeFor != clubText) {
        book = tolvane::explorer::MakeLessonBook(Club(clubText), "graphs/karate.txt");
        madeFor = clubText;
        made = true;
    }
    return book;
}

inline const char* ParameterName(tolvane::explorer::Parameter parameter)
{
    switch (parameter) {
    case tolvane::explorer::Parameter::Members:
        return "members";
    case tolvane::explorer::Parameter::EntryFirst:
        return "entry-first";
    case tolvane::explorer::Parameter::EntrySecond:
        return "entry-second";
    case tolvane::explorer::Parameter::ExitFirst:
        return "exit-first";
    case tolvane::explorer::Parameter::ExitSecond:
        return "exit-second";
    }
    return "";
}

// A distribution as a request names it, or the request's mistake.
inline tolvane::Distribution DistributionOf(const std::string& key, const std::string& text, bool exit)
{
    const std::optional<tolvane::Distribution> parsed = tolvane::ParseDistribution(text, exit);
    if (!parsed)
        throw std::runtime_error(key + ": '" + text + "' is no distribution");
    return *parsed;
}

// A lesson's view applied to a model as the explorer applies it; an
// example file's view reads `exampleText`.
inline void Apply(tolvane::explorer::ExplorerModel& model, const tolvane::explorer::BookStep& step, const std::string& exampleText)
{
    if (step.exampleFile.empty())
        return tolvane::explorer::ApplyView(model, step.plan, step.members, step.label.en, step.starts);
    model.SetDataSet(0);
    const ScratchFile file("tolvane.txt", exampleText);
    model.OpenFile(file.Path());
    tolvane::explorer::StartViewRuns(model, step.starts);
}

// A request's "update": sync (the default), async or partial:A.
inline tolvane::UpdateRule UpdateOf(const Json& given)
{
    const std::string text = given.value("update", std::string("sync"));
    const std::optional<tolvane::UpdateRule> update = tolvane::ParseUpdate(text);
    if (!update)
        throw std::runtime_error("update: sync, async or partial:A with 0 < A ≤ 1, not '" + text + "'");
    return *update;
}

inline Json NetworkJson(const tolvane::explorer::NetworkSettings& settings)
{
    using Settings = tolvane::explorer::NetworkSettings;
    static const char* const families[] = { "ring", "ws", "er", "regular", "ba" };
    static const char* const seeds[] = { "share", "top", "clicked" };
    Json json { { "entry", settings.EntryText() }, { "exit", tolvane::DistributionText(settings.exit) },
        { "crowd", settings.crowd == tolvane::Crowd::Quantile ? "quantile" : "random" }, { "seeds", seeds[static_cast<int>(settings.seeds)] },
        { "seed_number", settings.seedNumber }, { "clicked", settings.clicked }, { "start_share", settings.startShare },
        { "update", tolvane::UpdateText(settings.update, settings.updateShare) }, { "seed", settings.seed } };
    if (settings.file)
        json["file"] = settings.filePath;
    else
        json.update(Json { { "family", families[static_cast<int>(settings.family)] }, { "nodes", settings.nodes }, { "number", settings.number },
            { "rewiring", settings.rewiring } });
    static_assert(static_cast<int>(Settings::Family::Preferential) == 4 && static_cast<int>(Settings::Seeds::Clicked) == 2);
    return json;
}

// The explorer's network settings a request gives (see tolvane_network);
// throws with the reason for settings that make no network.
inline tolvane::explorer::NetworkSettings SettingsFrom(const Json& given)
{
    using Settings = tolvane::explorer::NetworkSettings;
    Settings settings;
    if (given.contains("graph_file")) {
        settings.file = std::make_shared<tolvane::graph::GraphFile>(GivenGraph(given["graph_file"], false));
        const std::string name = given["graph_file"].value("name", std::string("graph.txt"));
        settings.filePath = name;
    } else {
        static const std::pair<const char*, Settings::Family> families[] = { { "ring", Settings::Family::Ring }, { "ws", Settings::Family::SmallWorld },
            { "er", Settings::Family::Random }, { "regular", Settings::Family::Regular }, { "ba", Settings::Family::Preferential } };
        const std::string family = given.value("family", std::string("er"));
        const auto* found = std::find_if(std::begin(families), std::end(families), [&](const auto& entry) { return family == entry.first; });
        if (found == std::end(families))
            throw std::runtime_error("family: ring, ws, er, regular or ba, not '" + family + "'");
        settings.family = found->second;
        settings.nodes = given.value("nodes", settings.nodes);
        settings.number = given.value("number", settings.number);
        settings.rewiring = given.value("rewiring", settings.rewiring);
    }
    const std::string entry = given.value("entry", std::string("const:18"));
    if ((settings.entryCount = tolvane::graph::ParseCount(entry)))
        settings.entry = tolvane::Distribution { tolvane::Distribution::Kind::Constant, 0 };
    else
        settings.entry = DistributionOf("entry", entry, false);
    settings.exit = DistributionOf("exit", given.value("exit", std::string("never")), true);
    settings.crowd = given.value("crowd", std::string("random")) == "quantile" ? tolvane::Crowd::Quantile : tolvane::Crowd::Random;
    const std::string seeds = given.value("seeds", std::string("top"));
    settings.seeds = seeds == "share" ? Settings::Seeds::Fraction : seeds == "clicked" ? Settings::Seeds::Clicked
                                                                                       : Settings::Seeds::TopDegree;
    settings.seedNumber = given.value("seed_number", settings.seedNumber);
    settings.clicked = given.value("clicked", std::vector<std::uint32_t> {});
    settings.startShare = given.value("start_share", 0.0);
    const tolvane::UpdateRule update = UpdateOf(given);
    settings.update = update.update;
    settings.updateShare = update.share;
    settings.seed = given.value("seed", std::uint32_t { 1 });
    settings.steps = given.value("steps", 0);
    if (const std::optional<std::string> problem = tolvane::explorer::NetworkModel::Problem(settings))
        throw std::runtime_error(*problem);
    return settings;
}

}
