// tolvane-cli reproduce: the field's published results, computed again and
// set number by number beside the paper's.

#include "commands/Commands.h"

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
#include <thread>

namespace tolvane::cli::commands {

namespace {

class ReproduceCommand : public Command {
public:
    explicit ReproduceCommand(CommandLine& line)
    {
        line.Words(m_names, "NAME…", "the results to run (all: every one); none: the list of results");
        line.Flag("--quick", m_quick, "fewer runs and smaller graphs, each in seconds, the bands widened where the runs are fewer (said beside each)");
        line.Add("--plot", m_plot, "FOLDER", "also each result's figure, as the paper draws it, as FOLDER/NAME.png (the folder is made; a picture there is replaced)")
            ->check(PathName());
        line.Add("--threads", m_threadsText, "T", "threads to run on (default: every core)")->check(WholeNumber<int>(1, 1024));
        AddFormat(line, m_format, { "text", "json" });
        line.AfterParsing([this] {
            for (const std::string& name : m_names)
                if (name != "all" && !results::FindPublishedResult(name))
                    throw CLI::ValidationError("NAME", "'" + name + "' is no result this program reproduces; tolvane-cli reproduce lists them");
            m_threads = m_threadsText.empty() ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) : *ParseWhole<int>(m_threadsText, 1, 1024);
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
        for (const std::string& name : m_names) {
            if (name == "all") {
                for (const results::PublishedResult& result : results::PublishedResults())
                    chosen.push_back(&result);
            } else {
                chosen.push_back(results::FindPublishedResult(name));
            }
        }
        results::Run run;
        run.quick = m_quick;
        run.threads = m_threads;
        run.figures = !m_plot.empty();
        if (run.figures) {
            std::error_code error;
            std::filesystem::create_directories(m_plot, error);
            if (error || !std::filesystem::is_directory(m_plot))
                throw std::runtime_error(m_plot + ": cannot make the folder for the figures (" + error.message() + ")");
        }
        int failed = 0;
        Json all = Json::array();
        for (const results::PublishedResult* result : chosen) {
            const auto began = std::chrono::steady_clock::now();
            const results::Reproduction made = result->reproduce(run);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            for (const results::Check& check : made.checks)
                failed += !check.Passes();
            std::string drawn;
            if (made.figure && !made.figure->points.empty()) {
                const results::Figure& figure = *made.figure;
                ScanPlotCollector plot(figure.points.front().value, figure.points.back().value, static_cast<std::int64_t>(figure.points.size()));
                for (const reports::ScanPoint& point : figure.points)
                    plot.Add(point);
                drawn = (std::filesystem::path(m_plot) / (result->name + ".png")).string();
                RenderScanPlot(plot, figure.variable, figure.title, drawn, false, figure.window);
            }
            if (made.region) {
                // The region as the drawing program reads it.
                const results::RegionFigure& region = *made.region;
                std::string input = region.title + '\n' + region.across + '\n' + region.up + '\n' + ShortestDecimal(region.low) + ' ' + ShortestDecimal(region.high)
                    + ' ' + ShortestDecimal(region.bottom) + ' ' + ShortestDecimal(region.upper) + ' ' + ShortestDecimal(region.step) + '\n';
                for (const auto& cell : region.cells)
                    input += "cell " + ShortestDecimal(cell.x) + ' ' + ShortestDecimal(cell.y) + ' ' + ShortestDecimal(cell.width) + ' '
                        + ShortestDecimal(cell.height) + ' ' + ShortestDecimal(cell.share) + '\n';
                for (const auto& [at, window] : region.edges)
                    input += "edge " + ShortestDecimal(at) + ' ' + ShortestDecimal(window.first) + ' '
                        + (std::isfinite(window.second) ? ShortestDecimal(window.second) : std::string("inf")) + '\n';
                drawn = (std::filesystem::path(m_plot) / (result->name + ".png")).string();
                WriteOutput(drawn, Draw({ "--region-plot" }, input), Replace::Always);
            }
            if (m_format == Format::Json) {
                Json checks = Json::array();
                for (const results::Check& check : made.checks)
                    checks.push_back(Json { { "what", check.what }, { "paper", check.paper }, { "ours", Number(check.ours) }, { "low", Number(check.low) },
                        { "high", Number(check.high) }, { "why", check.why }, { "pass", check.Passes() } });
                all.push_back(Json { { "name", result->name }, { "citation", result->citation }, { "setup", made.setup }, { "quick", m_quick },
                    { "seconds", seconds }, { "checks", checks }, { "pass", made.Passes() }, { "figure", drawn.empty() ? Json(nullptr) : Json(drawn) } });
                continue;
            }
            std::string text = result->name + ": " + result->citation + "\n  " + made.setup + (m_quick ? " (quick)" : "") + "\n";
            for (const results::Check& check : made.checks) {
                char line[512];
                std::snprintf(line, sizeof line, "  %-4s %s\n       paper: %s; ours: %s, within [%s, %s] (%s)\n", check.Passes() ? "PASS" : "FAIL", check.what.c_str(),
                    check.paper.c_str(), Decimal(check.ours).c_str(), Decimal(check.low).c_str(), Decimal(check.high).c_str(), check.why.c_str());
                text += line;
            }
            char timing[64];
            std::snprintf(timing, sizeof timing, "  %.1f s\n", seconds);
            Print(text + (drawn.empty() ? std::string() : "  the figure: " + drawn + "\n") + timing);
        }
        if (m_format == Format::Json)
            Print(JsonDump(Json { { "meta", Json { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION } } }, { "results", all } }) + "\n");
        if (failed > 0)
            throw std::runtime_error(std::to_string(failed) + (failed == 1 ? " number lies" : " numbers lie") + " outside its band (FAIL above)");
    }

private:
    std::vector<std::string> m_names;
    bool m_quick = false;
    std::string m_threadsText, m_plot;
    int m_threads = 1;
    Format m_format = Format::Text;
};

}

const CommandInfo reproduce {
    "reproduce",
    "the field's published results computed again, each number beside the paper's",
    "Without NAME: the results this program reproduces, each with its paper. With NAME (or all):\n"
    "runs each with the seed 1 and prints, for each of the paper's numbers, ours and the band it\n"
    "must fall in (exact, the theory's value, or a band from the number of runs), PASS or FAIL;\n"
    "the exit status is 1 when a number lies outside its band. --quick runs each in seconds with\n"
    "fewer runs and smaller graphs, and says so.",
    "tolvane-cli reproduce watts-window --quick",
    Define<ReproduceCommand>,
};

}
