#pragma once

// The field's published results, each computed again with the model and the
// graphs the programs use, number by number beside the paper's, with the
// band each must fall in: the riot and the spread's jump (Granovetter),
// the cascade window (Watts), clustered against random ties (Centola) and
// rewiring (Centola and Macy).

#include "reports/ScanPicture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::results {

// One of a paper's numbers and ours. `paper` is the paper's, as it states
// it; ours must lie in [low, high] (for a direction, the band says which
// side), which `why` explains (exact, the theory's value, an interval from
// the number of runs).
struct Check {
    std::string what;
    std::string paper;
    double ours = 0;
    double low = 0, high = 0;
    std::string why;
    bool Passes() const { return ours >= low && ours <= high; }
};

// A result's figure as the paper draws it: the levels reached (and the
// share of global cascades) over the number it varies, drawn as a scan's
// picture, with the theory's window shaded where there is one.
struct Figure {
    std::string name;  // the picture's name beside the result's: NAME.png, or NAME-name.png
    std::string variable;
    std::string title;
    std::vector<reports::ScanPoint> points;  // in the order of the values
    std::optional<std::pair<double, double>> window;
};

// A result's region over two numbers, as Watts's Fig. 1: cells shaded by
// their share of global cascades, the theory's window at each row.
struct RegionFigure {
    std::string title, across, up;
    double low = 0, high = 1, bottom = 0, upper = 1, step = 1;  // the ranges; a tick up every `step`
    struct Cell {
        double x, y, width, height, share;
    };
    std::vector<Cell> cells;
    std::vector<std::pair<double, std::pair<double, double>>> edges;  // a row's number up, the window's ends across
};

// What a run of one result gives.
struct Reproduction {
    std::vector<Check> checks;
    std::string setup;            // what was run: sizes, runs a point, seed
    std::vector<Figure> figures;  // when asked, for a result that has them
    std::optional<RegionFigure> region;
    bool Passes() const;
};

// The costly pieces of a result (one point's runs, one cell of a region),
// each a list of numbers, numbered in the order the result asks for them.
// A shard K/N computes only those whose number is K modulo N and keeps
// them (what it reckons from the others means nothing); with `replay` every
// one is taken from `kept` instead, as the shards computed them, so the
// result is number for number the one run whole.
struct Units {
    int shardIndex = 0, shardCount = 1;
    bool replay = false;
    std::map<int, std::vector<double>> kept;
    int asked = 0;   // how many the result asked for
    int taken = -1;  // replaying, the piece last taken back (a mistake in it names it)
};

// How a result is run: `quick` with fewer runs and wider bands (said in
// its checks), on `threads` threads, from `seed`; its costly pieces shared
// out as `units` says, when it says.
struct Run {
    bool quick = false;
    bool figures = false;  // also the figure, which costs more runs
    int threads = 1;
    std::uint64_t seed = 1;
    Units* units = nullptr;
};

struct PublishedResult {
    std::string name;      // reproduce NAME
    std::string summary;   // one line
    std::string citation;  // authors, year, title, journal, the figure or page
    std::function<Reproduction(const Run&)> reproduce;
};

// Every result, in the order the list shows them.
const std::vector<PublishedResult>& PublishedResults();
const PublishedResult* FindPublishedResult(const std::string& name);

}
