/*
 * Turns a scan's picture into tab-separated text and back. Writing appends the fields in a fixed
 * order, and reading takes them by position, so the two functions must change together. Three
 * header lines come first, then perhaps a window line, then a line for each point; a field that
 * has no value is a dash or is left off the end. The reader pulls its lines through one counter,
 * so a malformed field ends the reading with an exception that says where it stood, and no partial
 * picture is returned.
 */
#include "reports/ScanPicture.h"

#include "model/Decimal.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace tolvane::reports {

namespace {

// Serves the whole numbers: the count of values and the levels. The overload for double below is
// the better match for a double and so is chosen there.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value)
{
    // The whole text must be used up, so "12x" is refused although from_chars reads 12 from it. A
    // number too large for its type is refused too, and a minus sign fails for the unsigned count.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A number as the model reads it, on every standard library (the page's
// has no floating point from_chars); what is no finite number is refused
// with the line's own message.
bool ReadNumber(std::string_view text, double& value)
{
    const std::optional<double> read = ReadDecimal(text);
    if (read)
        value = *read;
    // On failure value keeps what it held, so callers must look at the result first.
    return read.has_value();
}

// Lines of the input, each failure naming the line it is on.
class LineReader {
public:
    // Only a reference is kept; the stream must outlive the reader.
    explicit LineReader(std::istream& in)
        : m_in(in)
    {
    }
    bool Next(std::string& line)
    {
        if (!std::getline(m_in, line))
            return false;
        ++m_line;
        return true;
    }
    [[noreturn]] void Fail(const std::string& what) const { throw std::runtime_error("line " + std::to_string(m_line) + " of the input: " + what); }

private:
    std::istream& m_in;
    long long m_line = 0;
};

std::optional<double> Quartile(const std::string& field, const LineReader& input)
{
    double value = 0;
    if (field == "-")
        return std::nullopt;
    // The range is tested in the positive and then negated, so that a NaN, which fails every
    // comparison, is refused as well.
    if (!ReadNumber(field, value) || !(value >= 0 && value <= 100))
        input.Fail("a quartile is not a level 0 … 100 or -");
    return value;
}

}

std::string ScanPictureText(const ScanPicture& picture)
{
    // The name and the title go in as they are and must each be a single line, since the reader
    // takes the first line for one and the second for the other.
    std::string text = picture.variable + "\n" + picture.title + "\n" + std::to_string(picture.values) + "\n";
    if (picture.window)
        text += "window\t" + ShortestDecimal(picture.window->first) + '\t' + ShortestDecimal(picture.window->second) + '\n';
    for (const auto& point : picture.points) {
        text += ShortestDecimal(point.value);
        for (const auto& quartile : { point.q25, point.median, point.q75 })
            text += '\t' + (quartile ? ShortestDecimal(*quartile) : std::string("-"));
        // The tab is written even where the point has no levels, which keeps the graph fields in
        // the sixth to eighth places.
        text += '\t';
        for (std::size_t i = 0; i < point.levels.size(); ++i) {
            if (i > 0)
                text += ' ';
            text += std::to_string(point.levels[i].first);
            text += ':';
            text += ShortestDecimal(point.levels[i].second);
        }
        // The three graph fields come together or not at all, so one that is missing holds its
        // place with a dash. A theoryFinal alone does not bring them in.
        if (point.global || point.theoryPossible) {
            text += '\t' + (point.global ? ShortestDecimal(*point.global) : std::string("-"));
            text += '\t' + (point.theoryPossible ? std::string(*point.theoryPossible ? "1" : "0") : std::string("-"));
            text += '\t' + (point.theoryFinal ? ShortestDecimal(*point.theoryFinal) : std::string("-"));
        }
        text += '\n';
    }
    return text;
}

ScanPicture ReadScanPicture(std::istream& in)
{
    ScanPicture picture;
    LineReader input(in);
    std::string line;
    if (!input.Next(line))
        throw std::runtime_error("the input is empty");
    picture.variable = line;
    if (!input.Next(line))
        input.Fail("no title");
    picture.title = line;
    if (!input.Next(line) || !ReadNumber(line, picture.values))
        input.Fail("no count of values");
    bool first = true;
    while (input.Next(line)) {
        // The theory's window as computed, "window LOW HIGH", before the points.
        if (first && line.rfind("window\t", 0) == 0) {
            // A window is taken only directly after the count. Further down the same line is read
            // as a point, and its first field is no number.
            first = false;
            // Seven characters are "window" and its tab.
            std::istringstream fields(line.substr(7));
            std::string low, high;
            std::getline(fields, low, '\t');
            std::getline(fields, high);
            double from = 0, to = 0;
            if (!ReadNumber(low, from) || !ReadNumber(high, to) || !std::isfinite(from) || !std::isfinite(to) || from > to)
                input.Fail("the window is not two numbers LOW ≤ HIGH");
            picture.window = std::pair { from, to };
            continue;
        }
        first = false;
        std::istringstream fields(line);
        std::string value, q25, median, q75, levels;
        std::getline(fields, value, '\t');
        std::getline(fields, q25, '\t');
        std::getline(fields, median, '\t');
        std::getline(fields, q75, '\t');
        std::getline(fields, levels, '\t');
        std::string global, possible, final;
        // On a line that ends after the levels these reads fail and leave the strings empty, which
        // below counts as no value, just as a dash does.
        std::getline(fields, global, '\t');
        std::getline(fields, possible, '\t');
        std::getline(fields, final);
        // The quartiles are checked here, before the value itself, so a line wrong in both is
        // reported for its quartile.
        ScanPoint point { 0, Quartile(q25, input), Quartile(median, input), Quartile(q75, input), {} };
        if (!global.empty() && global != "-") {
            double share = 0;
            if (!ReadNumber(global, share) || !(share >= 0 && share <= 1))
                input.Fail("the share of global cascades is not 0 … 1 or -");
            point.global = share;
        }
        if (!possible.empty() && possible != "-") {
            if (possible != "0" && possible != "1")
                input.Fail("the theory's POSSIBLE is not 0, 1 or -");
            point.theoryPossible = possible == "1";
            // FINAL is looked at only where POSSIBLE is given, and it obeys the quartiles' rule: a
            // level 0 … 100 or a dash.
            point.theoryFinal = Quartile(final, input);
        }
        if (!ReadNumber(value, point.value) || !std::isfinite(point.value))
            input.Fail("the value is not a number");
        // The levels are split at blanks: "0:0.25 100:0.75" gives (0, 0.25) and (100, 0.75), and
        // an empty field gives no pairs.
        std::istringstream pairs(levels);
        for (std::string pair; pairs >> pair;) {
            const auto colon = pair.find(':');
            int level = 0;
            double share = 0;
            if (colon == std::string::npos || !ReadNumber(pair.substr(0, colon), level) || !ReadNumber(pair.substr(colon + 1), share) || level < 0
                || level > 100 || !(share >= 0 && share <= 1))
                input.Fail("not LEVEL:SHARE with a level 0 … 100 and a share 0 … 1");
            point.levels.emplace_back(level, share);
        }
        picture.points.push_back(std::move(point));
    }
    // The number of points is not compared with the count in the header.
    return picture;
}

}
