#pragma once

// A scan's bifurcation picture as the companion hands it to the drawing
// program: its points, and the text between them (written by the companion,
// read by tolvane-render). Qt-free; the picture itself is charts/ScanPlot's.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::reports {

// One value of a scan: the levels its crowds settled at, each with the share
// of crowds that did, and for random crowds the quartiles of those levels.
struct ScanPoint {
    double value;
    std::optional<double> q25;
    std::optional<double> median;
    std::optional<double> q75;
    std::vector<std::pair<int, double>> levels;
    // Scans over graphs: the share of global cascades (0 … 1); with the
    // theory, whether it allows global cascades and the final level it
    // expects (%).
    std::optional<double> global = {};
    std::optional<bool> theoryPossible = {};
    std::optional<double> theoryFinal = {};
};

struct ScanPicture {
    std::string variable;  // the varied number's name
    std::string title;
    std::size_t values = 0;  // how many values the scan had (the points may be fewer, gathered by column)
    std::vector<ScanPoint> points;
    // The theory's window over the varied number as computed, shaded.
    std::optional<std::pair<double, double>> window;
};

// The text: the name, the title and the number of values; "window LOW HIGH"
// where there is one; then one line a point: VALUE Q25 MEDIAN Q75 (or - - -),
// then LEVEL:SHARE pairs; for a scan over graphs then the share of global
// cascades, and the theory's POSSIBLE (0 or 1) and FINAL, each - where there
// is none. Tabs between the fields, numbers in their shortest exact form.
std::string ScanPictureText(const ScanPicture& picture);
// Read back; throws std::runtime_error naming the input's line.
ScanPicture ReadScanPicture(std::istream& in);

}
