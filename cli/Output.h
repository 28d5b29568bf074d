#pragma once

#include "Options.h"

#include "model/Analysis.h"
#include "model/MemberFile.h"
#include "model/Simulation.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::cli {

// The companion's outputs in text, CSV (with a header line) or one JSON
// document. Numbers are written in the shortest form that reads back exactly.

// What a JSON output says about where its numbers came from, so that a run
// can be repeated and cited.
struct RunMeta {
    std::string file;
    std::string sha256;
    int dataSet = 0;
    std::int64_t members = 0;
    std::int64_t rows = 0;
    std::vector<std::uint32_t> seeds;
    std::optional<int> steps;  // none: until settled
};

// How runs are laid out: one run as STEP, LEVEL (as ever); several with
// their number and seed in front.
enum class RunLayout { Single, Several };

std::string FormatCurve(const Curve& curve, Format format, const RunMeta& meta);
// Writes runs as they are made, level by level, to `write`: memory holds
// no run, whatever the number of runs and steps. The seeds are meta.seeds (one
// a run), or the run's start is given. `csvMeta`: a leading "# seed=…"
// comment line in CSV.
class RunWriter {
public:
    using Sink = std::function<void(std::string_view)>;
    RunWriter(RunLayout layout, Format format, const RunMeta& meta, bool csvMeta, std::optional<double> start, Sink write);
    // A run level by level: BeginRun, then Level for each, then EndRun.
    void BeginRun(std::optional<std::uint32_t> seed, double start);
    void Level(double level);
    void EndRun();
    void Finish();

private:
    void Flush(bool always);

    RunLayout m_layout;
    Format m_format;
    Sink m_write;
    std::string m_text;
    std::string m_front;  // what a row of the current run begins with
    int m_number = 0;
    std::size_t m_step = 0;
};
std::string FormatEquilibria(const Equilibria& equilibria, const std::vector<Crossing>& crossings, Format format, const RunMeta& meta);
// `withSteps`: a fourth column, the steps each run took.
std::string FormatSweep(const std::vector<SweepRow>& rows, const Equilibria& equilibria, Format format, const RunMeta& meta, bool withSteps);
std::string FormatCheck(const FileDiagnosis& diagnosis, const std::string& file, Format format);

// A JSON document as text; bytes that are no UTF-8 (in a file's name, say)
// become U+FFFD rather than failing the output.
std::string JsonDump(const nlohmann::ordered_json& json);

// Start levels as ranges: 0-33,35,40-99 (with `separator` between ranges).
std::string Ranges(const std::vector<int>& levels, char separator);

}
