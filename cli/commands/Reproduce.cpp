// tolvane-cli reproduce: the field's published results, computed again and
// set number by number beside the paper's.

#include "commands/Commands.h"
#include "commands/Reproduce.h"
#include "commands/ScanCommand.h"

#include "Drawing.h"
#include "Format.h"
#include "Json.h"
#include "Output.h"
#include "ScanPicture.h"
#include "Seeds.h"

#include "platform/core/FileOutput.h"
#include "platform/core/NumberText.h"
#include "results/PublishedResults.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

namespace tolvane::cli::commands {

namespace {

// What reproduce prints, result by result, and at the end its verdict.
class Report {
public:
    // The folder is made here, before any result is computed, so a path that cannot be used fails
    // at once and not after the first long run.
    Report(Format format, bool quick, std::string plot)
        : m_format(format)
        , m_quick(quick)
        , m_plot(std::move(plot))
    {
        if (!m_plot.empty()) {
            std::error_code error;
            std::filesystem::create_directories(m_plot, error);
            // create_directories sets no error when the folder already exists, so its return value
            // is not asked; what counts is that a folder is there afterwards.
            if (error || !std::filesystem::is_directory(m_plot))
                throw std::runtime_error(m_plot + ": cannot make the folder for the figures (" + error.message() + ")");
        }
    }

    // Takes in one finished result: counts its failed checks, draws its figures when a folder was
    // given, then keeps a JSON object for Finish or prints the text right away, so a long text run
    // shows each result as it is done.
    void Add(const results::PublishedResult& result, const results::Reproduction& made, double seconds)
    {
        // A failed check adds true, that is 1; the sum runs over all results and decides in Finish
        // whether the command fails.
        for (const results::Check& check : made.checks)
            m_failed += !check.Passes();
        // Drawn before the output is written, because both formats name the files.
        const std::vector<std::string> drawn = m_plot.empty() ? std::vector<std::string>() : Draw(result, made);
        if (m_format == Format::Json) {
            Json checks = Json::array();
            for (const results::Check& check : made.checks)
                checks.push_back(Json { { "what", check.what }, { "paper", check.paper }, { "ours", Number(check.ours) }, { "low", Number(check.low) },
                    { "high", Number(check.high) }, { "why", check.why }, { "pass", check.Passes() } });
            // "figure" names the first file, or is null when nothing was drawn; "figures" lists
            // them all.
            m_all.push_back(Json { { "name", result.name }, { "citation", result.citation }, { "setup", made.setup }, { "quick", m_quick }, { "seconds", seconds },
                { "checks", checks }, { "pass", made.Passes() }, { "figure", drawn.empty() ? Json(nullptr) : Json(drawn.front()) }, { "figures", Json(drawn) } });
            return;
        }
        std::string text = result.name + ": " + result.citation + "\n  " + made.setup + (m_quick ? " (quick)" : "") + "\n";
        for (const results::Check& check : made.checks) {
            char line[512];
            std::snprintf(line, sizeof line, "  %-4s %s\n       paper: %s; ours: %s, within [%s, %s] (%s)\n", check.Passes() ? "PASS" : "FAIL", check.what.c_str(),
                check.paper.c_str(), Decimal(check.ours).c_str(), Decimal(check.low).c_str(), Decimal(check.high).c_str(), check.why.c_str());
            text += line;
        }
        // Draw returns its files in pairs, PNG then SVG, so the step is two and each line names
        // both. Writing i + 1 < size also holds for an empty list, where size − 1 would wrap
        // around.
        for (std::size_t i = 0; i + 1 < drawn.size(); i += 2)
            text += "  the figure: " + drawn[i] + " (and " + std::filesystem::path(drawn[i + 1]).filename().string() + ")\n";
        char timing[64];
        std::snprintf(timing, sizeof timing, "  %.1f s\n", seconds);
        Print(text + timing);
    }

    // The JSON document, and the exit status a number outside its band gives.
    void Finish()
    {
        // The document is printed before the failure is thrown, so a run with numbers outside
        // their bands still delivers its whole report.
        if (m_format == Format::Json)
            Print(JsonDump(Json { { "meta", Json { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION } } }, { "results", m_all } }) + "\n");
        if (m_failed > 0)
            throw std::runtime_error(std::to_string(m_failed) + (m_failed == 1 ? " number lies" : " numbers lie") + " outside its band (FAIL above)");
    }

private:
    // Draws each figure and the region, if there is one, as PNG and SVG, and returns the paths in
    // that order, two per picture, as Add expects. Called only when a folder is set.
    std::vector<std::string> Draw(const results::PublishedResult& result, const results::Reproduction& made) const
    {
        std::vector<std::string> drawn;
        for (const results::Figure& figure : made.figures) {
            // Must come before front() and back(), which an empty list does not have.
            if (figure.points.empty())
                continue;
            // The collector is given the first and the last point's values and the number of
            // points, then each point in turn.
            ScanPlotCollector plot(figure.points.front().value, figure.points.back().value, static_cast<std::int64_t>(figure.points.size()));
            for (const reports::ScanPoint& point : figure.points)
                plot.Add(point);
            // A named figure gets its name as a suffix: result R with figure alpha gives
            // R-alpha.png and R-alpha.svg. Two figures of one result need different names, or the
            // later replaces the earlier.
            const std::string stem = (std::filesystem::path(m_plot) / (result.name + (figure.name.empty() ? "" : "-" + figure.name))).string();
            RenderScanPlot(plot, figure.variable, figure.title, stem + ".png", false, figure.window);
            RenderScanPlot(plot, figure.variable, figure.title, stem + ".svg", true, figure.window, true);
            drawn.insert(drawn.end(), { stem + ".png", stem + ".svg" });
        }
        if (made.region) {
            // The region as the drawing program reads it.
            const results::RegionFigure& region = *made.region;
            // The input goes by position: title, the two axis texts, then one line of five
            // numbers. Each text must therefore stay on a single line.
            std::string input = region.title + '\n' + region.across + '\n' + region.up + '\n' + ShortestDecimal(region.low) + ' ' + ShortestDecimal(region.high) + ' '
                + ShortestDecimal(region.bottom) + ' ' + ShortestDecimal(region.upper) + ' ' + ShortestDecimal(region.step) + '\n';
            for (const auto& cell : region.cells)
                input += "cell " + ShortestDecimal(cell.x) + ' ' + ShortestDecimal(cell.y) + ' ' + ShortestDecimal(cell.width) + ' ' + ShortestDecimal(cell.height)
                    + ' ' + ShortestDecimal(cell.share) + '\n';
            // An edge may be open upwards; its infinite end is written as the word inf and not
            // passed through ShortestDecimal.
            for (const auto& [at, window] : region.edges)
                input += "edge " + ShortestDecimal(at) + ' ' + ShortestDecimal(window.first) + ' '
                    + (std::isfinite(window.second) ? ShortestDecimal(window.second) : std::string("inf")) + '\n';
            // The region takes the bare result name, as a figure without a name does, so a result
            // that has both needs a name on the figure to keep both pictures.
            const std::string stem = (std::filesystem::path(m_plot) / result.name).string();
            // Qualified in full because inside this class plain Draw means the member function,
            // which hides the free one that takes arguments and input.
            WriteOutput(stem + ".png", tolvane::cli::Draw({ "--region-plot" }, input), Replace::Always);
            WriteOutput(stem + ".svg", tolvane::cli::Draw({ "--region-plot", "--svg" }, input), Replace::Always);
            drawn.insert(drawn.end(), { stem + ".png", stem + ".svg" });
        }
        return drawn;
    }

    Format m_format;
    bool m_quick;
    std::string m_plot;
    // Checks that failed so far, over every result added.
    int m_failed = 0;
    // Filled only in JSON, one object per result in the order added; starts as an array so that it
    // prints as [] and not null when nothing was added.
    Json m_all = Json::array();
};

// Runs published results in one of three ways: without names it lists them, with --shard it
// computes and writes raw pieces for merge, and otherwise it runs each result and reports it.
class ReproduceCommand : public Command {
public:
    explicit ReproduceCommand(CommandLine& line)
    {
        line.Words(m_names, "NAME…", "the results to run (all: every one); none: the list of results");
        line.Flag("--quick", m_quick, "fewer runs and smaller graphs, each in seconds, the bands widened where the runs are fewer (said beside each)");
        line.Add("--plot", m_plot, "FOLDER",
                "also each result's figure, as the paper draws it, as FOLDER/NAME.png and FOLDER/NAME.svg (and NAME-alpha … where a result draws more than one; the "
                "folder is made; a picture there is replaced); with --shard only the figures' runs, drawn by merge --plot")
            ->check(PathName());
        // Kept as text so that an empty string can mean "not given"; the number is settled after
        // parsing.
        line.Add("--threads", m_threadsText, "T", "threads to run on (default: every core)")->check(WholeNumber<int>(1, 1024));
        line.Add("--shard", m_shard, "K/N", "with --format json: only the costly pieces (a point's runs, a region's cell) whose number is K modulo N; merge joins the shards into the whole report");
        AddFormat(line, m_format, { "text", "json" });
        line.AfterParsing([this] {
            // Unknown names are refused here, which is why Run may use the pointer from
            // FindPublishedResult without a test.
            for (const std::string& name : m_names)
                if (name != "all" && !results::FindPublishedResult(name))
                    throw CLI::ValidationError("NAME", "'" + name + "' is no result this program reproduces; tolvane-cli reproduce lists them");
            // hardware_concurrency may return 0 when the number of cores is unknown, hence the
            // minimum of 1. A given text has already passed the option's check with the same
            // bounds, so the parsed value is there to take.
            m_threads = m_threadsText.empty() ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) : *ParseWhole<int>(m_threadsText, 1, 1024);
            if (!m_shard.empty()) {
                // Uses the scan command's own reading of K/N, so both commands accept the same
                // forms.
                std::tie(m_shardIndex, m_shardCount) = scanning::ScanCommand::Shard(m_shard);
                if (m_names.empty())
                    throw CLI::ValidationError("--shard", "shares out the runs of results: name them (or all)");
                // Text is the default format, so a shard without an explicit --format json is
                // refused too.
                if (m_format != Format::Json)
                    throw CLI::ValidationError("--shard", "writes the shard for merge: give --format json");
            }
        });
    }

    void Run() override
    {
        if (m_names.empty()) {
            std::string text;
            for (const results::PublishedResult& result : results::PublishedResults())
                text += result.name + '\t' + result.summary + "\n\t" + result.citation + '\n';
            Print(text);
            return;
        }
        std::vector<const results::PublishedResult*> chosen;
        // Results run in the order given and repeats are kept: a name beside all is run a second
        // time.
        for (const std::string& name : m_names) {
            if (name == "all") {
                // The addresses are kept beyond this loop, so PublishedResults() has to give out
                // objects that stay in place for the whole run.
                for (const results::PublishedResult& result : results::PublishedResults())
                    chosen.push_back(&result);
            } else {
                chosen.push_back(results::FindPublishedResult(name));
            }
        }
        results::Run run;
        run.quick = m_quick;
        run.threads = m_threads;
        // Only says whether the figures' runs are wanted; the drawing itself is Report's work.
        run.figures = !m_plot.empty();
        // Branches off before a Report exists, so a shard makes no folder and draws nothing; there
        // --plot only adds the figures' runs to the pieces.
        if (!m_shard.empty()) {
            WriteShard(chosen, run);
            return;
        }
        Report report(m_format, m_quick, m_plot);
        for (const results::PublishedResult* result : chosen) {
            // The steady clock does not jump when the system time is set, so the difference is a
            // true duration.
            const auto began = std::chrono::steady_clock::now();
            const results::Reproduction made = result->reproduce(run);
            report.Add(*result, made, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        }
        // Comes after every result, so one outside its band does not keep the later ones from
        // running.
        report.Finish();
    }

private:
    // The shard's pieces of each result, with what merge checks the shards by.
    void WriteShard(const std::vector<const results::PublishedResult*>& chosen, results::Run run) const
    {
        // rows gets one entry per chosen result, in the same order as names; MergeReproduction
        // pairs the two by position.
        Json names = Json::array(), rows = Json::array();
        for (const results::PublishedResult* result : chosen) {
            names.push_back(result->name);
            results::Units units;
            units.shardIndex = m_shardIndex;
            units.shardCount = m_shardCount;
            // run is this function's own copy, so pointing it at a local is limited to this call.
            // Each result gets fresh units, and the pointer is set again before each use.
            run.units = &units;
            const auto began = std::chrono::steady_clock::now();
            // The returned report is dropped: with a shard only part of the pieces is there, and
            // what counts is what the call left in units.
            result->reproduce(run);
            Json pieces = Json::array();
            // Each piece is written as a pair of its number and its list of values, the form the
            // merge checks for.
            for (const auto& [index, numbers] : units.kept)
                pieces.push_back(Json::array({ index, numbers }));
            // "pieces" is the number the whole result asks for, not the number kept here, so it
            // has to agree between shards. With 10 pieces and N = 3, shard 1 writes 10 and keeps
            // 1, 4 and 7.
            rows.push_back(Json { { "name", result->name }, { "pieces", units.asked },
                { "seconds", std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() }, { "kept", pieces } });
        }
        // merge demands that everything here but "shard" be equal in all shards. What may differ
        // between machines, such as the seconds, belongs in the rows; the number of threads is
        // left out altogether.
        const Json meta { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION }, { "reproduce", names }, { "quick", m_quick }, { "figures", run.figures },
            { "seed", run.seed }, { "shard", std::to_string(m_shardIndex) + "/" + std::to_string(m_shardCount) } };
        Print(JsonDump(Json { { "meta", meta }, { "rows", rows } }) + "\n");
    }

    std::vector<std::string> m_names;
    bool m_quick = false;
    // An empty text stands for an option not given, for all three.
    std::string m_threadsText, m_plot, m_shard;
    // Without --shard the values stay at 0 of 1; the threads are always set after parsing.
    int m_threads = 1, m_shardIndex = 0, m_shardCount = 1;
    Format m_format = Format::Text;
};

}

bool IsReproduceShard(const Json& meta)
{
    // WriteShard puts this key in every shard's meta, and its presence alone decides; the type of
    // its value is checked later, in MergeReproduction.
    return meta.contains("reproduce");
}

// Rebuilds reproduce's report by replaying the stored pieces through the same code that a normal
// run uses. The caller must pass at least one shard, both lists ordered by K, and metas already
// found equal apart from "shard"; the position k then serves as K and the list's length as N.
void MergeReproduction(const std::vector<std::pair<std::string, const Json*>>& metas, const std::vector<const Json*>& rows, Format format, const std::string& plot)
{
    // merge offers csv for scans, so the format can arrive here and has to be turned away.
    if (format == Format::Csv)
        throw std::runtime_error("reproduce's shards merge to text or json, not csv");
    // One meta speaks for all, since the caller has compared them; the rows are checked shard by
    // shard below.
    const Json& meta = *metas.front().second;
    const auto refuse = [](const std::string& path, const std::string& why) { throw std::runtime_error(path + ": " + why); };
    if (!meta["reproduce"].is_array() || !meta["quick"].is_boolean() || !meta["figures"].is_boolean())
        refuse(metas.front().first, "not reproduce's shard (tolvane-cli reproduce --shard K/N --format json)");
    // The other way round is allowed: shards that hold the figures' runs can be merged without
    // drawing them.
    if (!plot.empty() && !meta["figures"].get<bool>())
        throw std::runtime_error("--plot: the shards were run without --plot, so they hold no figures' runs");
    const std::size_t count = rows.size();
    std::vector<const results::PublishedResult*> chosen;
    for (const Json& name : meta["reproduce"]) {
        // A name may be unknown when the shard was written by a program with other results, and an
        // entry that is no string gives a null pointer as well; both are refused.
        const results::PublishedResult* result = name.is_string() ? results::FindPublishedResult(name.get<std::string>()) : nullptr;
        if (!result)
            refuse(metas.front().first, "names " + (name.is_string() ? "'" + name.get<std::string>() + "'" : JsonDump(name)) + ", no result this program reproduces");
        chosen.push_back(result);
    }
    results::Run run;
    run.quick = meta["quick"].get<bool>();
    run.figures = meta["figures"].get<bool>();  // the shards' pieces as they were run
    // Made only after the meta has passed, so refused shards leave no new folder behind.
    Report report(format, run.quick, plot);
    for (std::size_t r = 0; r < chosen.size(); ++r) {
        // Each piece from the shard whose K it is, once; the result then
        // computed from them alone.
        results::Units units;
        // Tells the result to take its numbers from kept instead of computing them.
        units.replay = true;
        double seconds = 0;
        // No count seen yet; the first shard sets it and the others must agree.
        int pieces = -1;
        for (std::size_t k = 0; k < count; ++k) {
            const std::string& path = metas[k].first;
            // A missing entry becomes a null Json, which fails the object test next. The choice
            // between an element and a temporary yields a value of its own, kept alive by the
            // reference for this pass.
            const Json& row = rows[k]->is_array() && r < rows[k]->size() ? (*rows[k])[r] : Json();
            if (!row.is_object() || row.value("name", "") != chosen[r]->name || !row.contains("pieces") || !row["pieces"].is_number_integer()
                || !row.contains("kept") || !row["kept"].is_array() || !row.contains("seconds") || !row["seconds"].is_number())
                refuse(path, "holds no pieces of " + chosen[r]->name + " where the shards' command names it (a shard cut short?)");
            const int asked = row["pieces"].get<int>();
            if (pieces >= 0 && asked != pieces)
                refuse(path, chosen[r]->name + " in " + std::to_string(asked) + " pieces, where the other shards have " + std::to_string(pieces));
            pieces = asked;
            // The time reported is the sum over the shards, the computing spent and not the time
            // waited.
            seconds += row["seconds"].get<double>();
            std::size_t held = 0;
            for (const Json& piece : row["kept"]) {
                if (!piece.is_array() || piece.size() != 2 || !piece[0].is_number_integer() || !piece[1].is_array())
                    refuse(path, "a piece of " + chosen[r]->name + " that no shard writes");
                const int index = piece[0].get<int>();
                // The sign is tested before the cast to an unsigned type. With 3 shards, piece 7
                // belongs to shard 7 % 3 = 1 and is refused in any other, so no two shards can
                // supply the same piece.
                if (index < 0 || index >= pieces || static_cast<std::size_t>(index) % count != k)
                    refuse(path, "piece " + std::to_string(index) + " of " + chosen[r]->name + " is not this shard's");
                std::vector<double> numbers;
                for (const Json& number : piece[1]) {
                    if (!number.is_number())
                        refuse(path, "piece " + std::to_string(index) + " of " + chosen[r]->name + " holds what is no number");
                    numbers.push_back(number.get<double>());
                }
                // emplace leaves an existing entry alone and says so, which shows a piece listed
                // twice within one shard.
                if (!units.kept.emplace(index, std::move(numbers)).second)
                    refuse(path, "piece " + std::to_string(index) + " of " + chosen[r]->name + " is given twice");
                ++held;
            }
            // The same count as for a scan's rows: 10 pieces over 4 shards give shard 1 (10 − 1 −
            // 1) / 4 + 1 = 3. The numbers are unsigned, so without the condition 2 pieces and k =
            // 3 would wrap to a huge value.
            const std::size_t expected = static_cast<std::size_t>(pieces) > k ? (static_cast<std::size_t>(pieces) - k - 1) / count + 1 : 0;
            // The pieces held are distinct, in range and this shard's own, so the right number of
            // them means none is missing. After the last shard, kept holds every piece from 0 to
            // pieces − 1.
            if (held != expected)
                refuse(path, "holds " + std::to_string(held) + " pieces of " + chosen[r]->name + ", where its shard has " + std::to_string(expected) + " (a shard cut short?)");
        }
        run.units = &units;
        // Optional because the result is assigned inside the try and used after it; on failure
        // refuse throws, so it is filled when read below.
        std::optional<results::Reproduction> made;
        try {
            made = chosen[r]->reproduce(run);
        } catch (const std::runtime_error& failure) {
            // A piece that no run gives: named by the shard that holds it.
            const int piece = std::max(units.taken, 0);
            refuse(metas[static_cast<std::size_t>(piece) % count].first, "piece " + std::to_string(piece) + " of " + chosen[r]->name + ": " + failure.what());
        }
        // Catches shards that agree with each other but were split differently from what this
        // program asks for; their numbers would land on the wrong points.
        if (units.asked != pieces)
            refuse(metas.front().first, chosen[r]->name + " in " + std::to_string(pieces) + " pieces, where this build asks for " + std::to_string(units.asked));
        report.Add(*chosen[r], *made, seconds);
    }
    // Prints the JSON document, if asked for, and throws when a number lies outside its band, so a
    // merge fails just as the whole run would.
    report.Finish();
}

const CommandInfo reproduce {
    "reproduce",
    "the field's published results computed again, each number beside the paper's",
    "Without NAME: the results this program reproduces, each with its paper. With NAME (or all):\n"
    "runs each with the seed 1 and prints, for each of the paper's numbers, ours and the band it\n"
    "must fall in (exact, the theory's value, or a band from the number of runs), PASS or FAIL;\n"
    "the exit status is 1 when a number lies outside its band. --quick runs each in seconds with\n"
    "fewer runs and smaller graphs, and says so. Past one machine, --shard K/N --format json\n"
    "computes only the costly pieces whose number is K modulo N (on a Slurm array's tasks …);\n"
    "tolvane-cli merge joins the shards into the report the whole run prints (its timings the\n"
    "shards' summed).",
    "tolvane-cli reproduce watts-window --quick",
    Define<ReproduceCommand>,
};

}
