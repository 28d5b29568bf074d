// The page's requests of networks: a run as the companion's cascade gives it, a
// network as the explorer shows it, its strip and many networks.

#include "ApiShared.h"

using namespace tolvane::web;

extern "C" {

// Builds one population from a graph file or a named family, realises it from the seed and runs it
// once. Mistakes in the request are thrown with the key in front and come back as an error answer.
char* tolvane_cascade(const char* request)
{
    return Answer([&] {
        const Json given = Json::parse(request ? request : "{}");
        tolvane::graph::NetworkPopulation population;
        // Owns the graph for the whole call: population.file is a bare pointer to it, and the
        // names are read from it again for the picture.
        std::unique_ptr<tolvane::graph::GraphFile> file;
        if (given.contains("graph_file")) {
            file = std::make_unique<tolvane::graph::GraphFile>(GivenGraph(given["graph_file"], given.value("directed", false)));
            population.file = file.get();
        } else {
            const tolvane::graph::FamilyText family = tolvane::graph::ParseFamily(given.value("graph", std::string()));
            if (!family.family)
                throw std::runtime_error("graph: " + family.problem);
            population.family = *family.family;
        }
        const std::string entry = given.value("entry", std::string());
        // The assignment inside the condition is meant. If the text reads as a count, that count
        // is kept and the distribution is set to constant 0; otherwise entryCount stays empty and
        // the text must be a distribution.
        if ((population.entryCount = tolvane::graph::ParseCount(entry)))
            population.entry = tolvane::Distribution { tolvane::Distribution::Kind::Constant, 0 };
        else
            population.entry = DistributionOf("entry", entry, false);
        const std::string exit = given.value("exit", std::string("never"));
        // With "never", population.exit keeps its initial state and nothing is parsed.
        if (exit != "never")
            population.exit = DistributionOf("exit", exit, true);
        population.crowd = given.value("crowd", std::string("random")) == "quantile" ? tolvane::Crowd::Quantile : tolvane::Crowd::Random;
        const std::string seeds = given.value("seeds", std::string("count:1"));
        const std::optional<tolvane::graph::NodeChoice> seedChoice = tolvane::graph::ParseChoice(seeds, false);
        if (!seedChoice)
            throw std::runtime_error("seeds: '" + seeds + "' is no choice of nodes");
        population.seeds = *seedChoice;
        // A null start counts as missing. Without the is_null test, get<std::string>() would throw
        // on it.
        if (given.contains("start") && !given["start"].is_null()) {
            const std::string start = given["start"].get<std::string>();
            population.start = tolvane::graph::ParseChoice(start, true);
            if (!population.start)
                throw std::runtime_error("start: '" + start + "' is no random:FRACTION");
        }
        tolvane::NetworkRunSetup setup;
        // Steps stay unset when the key is missing or null, which differs from 0, a number of
        // steps like others.
        if (given.contains("steps") && !given["steps"].is_null())
            setup.steps = given["steps"].get<int>();
        setup.settleLimit = given.value("settle_limit", static_cast<int>(tolvane::NetworkRunSetup::MaxSettleSteps));
        const tolvane::UpdateRule update = UpdateOf(given);
        setup.update = update.update;
        setup.share = update.share;
        // Both limits share one message. Steps may be 0, but settle_limit must be at least 1, and
        // it is checked even when steps are given.
        if ((setup.steps && (*setup.steps < 0 || *setup.steps > tolvane::NetworkRunSetup::MaxSettleSteps)) || setup.settleLimit < 1
            || setup.settleLimit > tolvane::NetworkRunSetup::MaxSettleSteps)
            throw std::runtime_error("steps: from 0 to " + std::to_string(tolvane::NetworkRunSetup::MaxSettleSteps));
        // The estimate comes before Realise so that a graph too large is refused before it is
        // built. A file's graph has no family here and is already in memory.
        if (population.family)
            tolvane::graph::CheckMemory(tolvane::graph::FamilyBytes(*population.family), "the graph " + given.value("graph", std::string()), "use fewer nodes");

        const tolvane::graph::Realisation made = tolvane::graph::Realise(population, given.value("seed", std::uint64_t { 0 }));
        // The order seed comes from the realisation, which is made from the request's seed, so the
        // same request repeats the same run.
        setup.orderSeed = made.orderSeed;
        // Setup holds only a pointer to this list, so it must outlive the run. The pointer stays
        // unset unless the page asks for changes, and is tested again below to decide whether to
        // write them.
        std::vector<std::vector<std::uint32_t>> changes;
        if (given.value("changes", false))
            setup.changes = &changes;
        const tolvane::NetworkRun run = tolvane::RunNetwork(made.Graph(), made.thresholds, made.held, made.start, setup);
        Json levels = Json::array();
        for (double level : run.levels)
            levels.push_back(level);
        // Period and enters are optional in the run and are written as null when they have no
        // value, so the keys are always there.
        Json answer { { "nodes", made.Graph().Nodes() }, { "edges", made.Graph().Edges() }, { "levels", levels }, { "final", run.Final() },
            { "steps", run.Steps() }, { "period", run.period ? Json(*run.period) : Json(nullptr) }, { "enters", run.enters ? Json(*run.enters) : Json(nullptr) } };
        if (setup.changes)
            answer["changes"] = changes;
        // For a picture: each tie once (its ends' ids), the seeds and start
        // nodes, the names of a file's nodes; at most 2,000 nodes drawn.
        if (given.value("picture", false)) {
            const tolvane::Adjacency& graph = made.Graph();
            // Exactly 2,000 nodes still pass. Beyond that the throw replaces the whole answer,
            // levels included, with the error.
            if (graph.Nodes() > 2000)
                throw std::runtime_error("a picture shows at most 2,000 nodes");
            // The ties are one flat list, two ids to a tie. An undirected tie between 2 and 5 is
            // written once, as 5, 2, while node 2 is visited; node 5 skips it because 2 is not
            // above 5.
            answer["ties"] = TiesOf(graph);
            answer["held"] = made.held;
            answer["start"] = made.start;
            if (file)
                answer["names"] = file->names;
        }
        // What the theory of random graphs says of these runs, as the
        // explorer and the companion's scan give it (null where it does not
        // describe them).
        if (given.value("theory", false)) {
            // Without the request the key is absent; with it, null means that PopulationTheory had
            // nothing to give.
            const std::optional<tolvane::CascadeTheory> theory = tolvane::graph::PopulationTheory(population);
            answer["theory"] = theory ? Json { { "possible", theory->possible }, { "condition", theory->condition }, { "final", theory->final } } : Json(nullptr);
        }
        return answer;
    });
}

// Runs the network through the explorer's own model instead of setting up the run here.
// SettingsFrom fills in the defaults and throws on settings that the model reports as a problem,
// so Set is reached only with settings that passed.
char* tolvane_network(const char* request)
{
    return Answer([&] {
        const Json given = Json::parse(request ? request : "{}");
        const tolvane::explorer::NetworkSettings settings = SettingsFrom(given);
        tolvane::explorer::NetworkModel model;
        model.Set(settings);
        // A reference into the model, so the model must live, and not be set again, until the
        // answer is built.
        const tolvane::NetworkRun& run = model.Run();
        Json levels = Json::array();
        for (double level : run.levels)
            levels.push_back(level);
        Json answer { { "nodes", model.Graph().Nodes() }, { "edges", model.Graph().Edges() }, { "levels", levels }, { "final", run.Final() },
            { "steps", run.Steps() }, { "period", run.period ? Json(*run.period) : Json(nullptr) }, { "enters", run.enters ? Json(*run.enters) : Json(nullptr) },
            { "command", model.Settings().CommandText() } };
        // The model decides whether the network is drawn. If not, ties, held, changes and names
        // are missing while the rest of the answer stands, unlike in tolvane_cascade, where a
        // picture too large is an error.
        if (model.Pictured()) {
            answer["ties"] = TiesOf(model.Graph());
            answer["held"] = model.Held();
            answer["changes"] = model.Changes();
            if (settings.file)
                answer["names"] = settings.file->names;
        }
        const std::optional<tolvane::CascadeTheory>& theory = model.Theory();
        answer["theory"] = theory ? Json { { "possible", theory->possible }, { "condition", theory->condition }, { "final", theory->final } } : Json(nullptr);
        return answer;
    });
}

// Computes one point for each value of the strip, in the strip's order, with shares and quartiles
// over its networks. The call returns only when the last point is done, so its time grows with the
// number of values.
char* tolvane_network_strip(const char* request)
{
    return Answer([&] {
        const Json given = Json::parse(request ? request : "{}");
        const tolvane::explorer::NetworkSettings settings = SettingsFrom(given);
        const std::optional<tolvane::explorer::NetworkStrip> strip = tolvane::explorer::StripOf(settings, given.value("repeats", 100));
        // StripOf gives nothing when the settings leave no parameter to vary, as with a graph read
        // from a file.
        if (!strip)
            throw std::runtime_error("a file's graph has no number to move");
        Json points = Json::array();
        for (double value : strip->values) {
            const std::optional<tolvane::explorer::NetworkStripPoint> point = tolvane::explorer::StripPointAt(*strip, settings, value, 1);
            points.push_back(Json { { "value", value }, { "share_global", point->shareGlobal }, { "median", point->row.median }, { "q25", point->row.q25 },
                { "q75", point->row.q75 }, { "levels", point->levels } });
        }
        // "moves" tells the page which setting the values stand for, rewiring or the family's
        // number, and "current" is taken from the request's own settings.
        return Json { { "moves", strip->moves == tolvane::explorer::NetworkStrip::Moves::Rewiring ? "rewiring" : "number" }, { "cascades", strip->cascades },
            { "repeats", strip->repeats }, { "current", strip->Current(settings) }, { "points", points } };
    });
}

// Sums up many networks made with the same settings in one row, and gives the command for the same
// settings and count.
char* tolvane_many_networks(const char* request)
{
    return Answer([&] {
        const Json given = Json::parse(request ? request : "{}");
        const tolvane::explorer::NetworkSettings settings = SettingsFrom(given);
        const int count = given.value("repeats", 100);
        // Checked before the networks are made: 1 and 100,000 are accepted, 0 is refused. A
        // missing key means 100.
        if (count < 1 || count > 100000)
            throw std::runtime_error("repeats: from 1 to 100,000");
        const auto many = tolvane::explorer::ManyNetworks(settings, count, 1);
        // A reference into many, which therefore has to stay alive until the JSON has copied the
        // values.
        const tolvane::RandomRow& row = many->row;
        return Json { { "crowds", row.crowds }, { "histogram", row.histogram }, { "median", row.median }, { "q25", row.q25 }, { "q75", row.q75 },
            { "share_above_half", row.shareAboveHalf }, { "share_global", many->shareGlobal }, { "command", settings.ScanText(count) } };
    });
}
}
