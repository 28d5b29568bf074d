// merge: the shards of one scan joined into the whole scan.
#include "commands/Commands.h"
#include "commands/Reproduce.h"

#include "Format.h"
#include "Json.h"
#include "Output.h"

#include "graph/Memory.h"
#include "model/Analysis.h"
#include "model/Errors.h"
#include "model/Scan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tolvane::cli::commands {

namespace {

// One shard as `scan --format json --shard K/N` wrote it.
struct Shard {
    // The file as given on the command line; refusals about this shard begin with it, so the user
    // sees which file to look at.
    std::string path;
    // The header object: the settings of the run plus this shard's own K/N under "shard".
    // ReadShard guarantees that it is an object holding "shard" and either "vary" or the mark of a
    // reproduce shard.
    Json meta;
    // Known to be an array after ReadShard, but its entries are unchecked until the merge walks
    // them.
    Json rows;
    // K and N of the shard's K/N. ReadShard lets a shard out only with count >= 1 and 0 <= index <
    // count, which the later modulo, division and table lookup rely on.
    int index = 0, count = 1;
};

// Every refusal ends in a std::runtime_error, a type the catch blocks here let pass untouched
// while they reword the Json library's own exceptions. The noreturn mark lets a function end in a
// call to it without a return value.
[[noreturn]] void Refuse(const std::string& why)
{
    throw std::runtime_error(why);
}

// A value of a shard's, as a message quotes it: at most 60 characters of
// it (a shard may hold a string of 300 MB).
std::string Shown(const Json& value)
{
    // A string is taken as it is, without quotes or escapes; any other value is written out as
    // JSON text.
    std::string text = value.is_string() ? value.get<std::string>() : JsonDump(value);
    // The cut comes before Printable, so only the short remainder is processed there. text.size()
    // on the right is still the full length, because the assignment happens last.
    if (text.size() > 60)
        text = text.substr(0, 60) + "… (" + std::to_string(text.size()) + " characters)";
    return Printable(text);
}

// Deeper than a scan ever writes (its meta holds objects two levels down):
// a shard nested deeper is refused while it is read, before its depth
// could exhaust the stack of anything that walks it.
constexpr int DeepestNesting = 32;

// Reads one file into a Shard and refuses whatever does not have the outer form of a scan's or a
// reproduce run's JSON. Rows are only known to be an array here; their number and contents are
// checked by the merge, which knows the grid.
Shard ReadShard(const std::string& path)
{
    // With an error_code the filesystem calls report failure through their result instead of
    // throwing, so the message stays the one written here.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        Refuse(path + ": " + (std::filesystem::exists(path, error) ? "is not a regular file" : "file not found"));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Refuse(path + ": cannot read the file");
    Shard shard;
    shard.path = path;
    Json document;
    try {
        // The callback runs during parsing, so a file nested too deep is abandoned as soon as it
        // passes the limit, not after the whole tree is built. Returning true keeps each parsed
        // value.
        document = Json::parse(in, [path](int depth, Json::parse_event_t, Json&) {
            if (depth > DeepestNesting)
                Refuse(path + ": not a scan's JSON output (tolvane-cli scan --format json): nested deeper than " + std::to_string(DeepestNesting) + " levels");
            return true;
        });
    } catch (const std::runtime_error&) {
        // Refuse's own message from the callback passes unchanged. The Json library's parse errors
        // derive from std::exception but not from std::runtime_error, so they reach the next
        // handler and get the path put in front.
        throw;
    } catch (const std::exception& failure) {
        Refuse(path + ": not a scan's JSON output (tolvane-cli scan --format json): " + failure.what());
    }
    // The order matters: each key is asked for with contains before [] touches it, since [] on a
    // Json that is not const would insert a null for a missing key. A scan is known by "vary", a
    // reproduce run by IsReproduceShard.
    if (!document.is_object() || !document.contains("meta") || !document.contains("rows") || !document["rows"].is_array() || !document["meta"].is_object()
        || document["meta"].value("program", "") != "tolvane-cli" || !(document["meta"].contains("vary") || IsReproduceShard(document["meta"]))
        || !document["meta"].contains("shard"))
        Refuse(path + ": not a scan's JSON output (tolvane-cli scan --format json)");
    // Moved, not copied: the rows can be most of a large file, and the document is not used again.
    shard.meta = std::move(document["meta"]);
    shard.rows = std::move(document["rows"]);
    // A "shard" that is no string becomes an empty text, on which stoi throws, so it ends in the
    // same K/N refusal.
    const std::string text = shard.meta["shard"].is_string() ? shard.meta["shard"].get<std::string>() : std::string();
    const auto slash = text.find('/');
    try {
        // For "3/8" the slash is at 1, so the index is read from "3" and the count from "8". stoi
        // throws when no number starts the text or when it does not fit an int; both are refused
        // below.
        shard.index = std::stoi(text.substr(0, slash));
        shard.count = std::stoi(text.substr(slash + 1));
    } catch (const std::exception&) {
        Refuse(path + ": its shard '" + text + "' is no K/N");
    }
    // Without a slash, npos + 1 wraps to 0 and both numbers are read from the whole text, so "5"
    // would give 5 and 5; the test for npos refuses it by name. The range test keeps K within 0 …
    // N − 1.
    if (slash == std::string::npos || shard.count < 1 || shard.index < 0 || shard.index >= shard.count)
        Refuse(path + ": its shard '" + text + "' is no K/N");
    return shard;
}

// The grid the shards' meta gives, as the scan read it.
ScanGrid GridOf(const Shard& shard)
{
    // ScanGrid::Parse takes texts, so the numbers of the meta are turned back into decimal text
    // first.
    const auto text = [&](const char* key) {
        const Json& value = shard.meta[key];
        return value.is_number() ? Decimal(value.get<double>()) : std::string();
    };
    const auto grid = ScanGrid::Parse(text("from"), text("to"), text("step"));
    if (!grid)
        Refuse(shard.path + ": its grid (from, to, step) is no scan's grid");
    return *grid;
}

// Joins shards in three stages: read all of them, prove that they belong to one run and are
// complete, then either hand them to MergeReproduction or interleave a scan's rows in grid order.
class MergeCommand : public Command {
public:
    explicit MergeCommand(CommandLine& line)
    {
        line.Words(m_paths, "SHARD.json…", "the shards, each written by scan (or reproduce) --format json --shard K/N");
        AddFormat(line, m_format);
        line.Add("--plot", m_plot, "FOLDER", "reproduce's shards run with --plot: draw the figures into FOLDER")->check(PathName());
        // Checked after parsing because Run takes the first shard without asking whether there is
        // one.
        line.AfterParsing([this] {
            if (m_paths.empty())
                throw CLI::ValidationError("merge", "give the shards' files (part-*.json), each written by scan --format json --shard K/N");
        });
    }

    void Run() override
    {
        // Every shard read and checked before a byte is written.
        std::uint64_t bytes = 0;
        // Sizes are added up before any file is parsed, so the memory check comes ahead of the
        // large allocations.
        for (const std::string& path : m_paths) {
            std::error_code error;
            if (!std::filesystem::is_regular_file(path, error))
                Refuse(path + ": " + (std::filesystem::exists(path, error) ? "is not a regular file" : "file not found"));
            // On failure file_size returns the largest possible number, so the size is added only
            // when no error was set.
            const std::uintmax_t size = std::filesystem::file_size(path, error);
            if (!error)
                bytes += size;
        }
        // The parsed form is reckoned at eight times the file size: shards of 50 MB together ask
        // for 400 MB. The shift by 20 only turns bytes into megabytes for the message.
        graph::CheckMemory(bytes * 8, "the shards (" + std::to_string(bytes >> 20) + " MB of JSON)", "merge fewer values at a time");
        std::vector<Shard> shards;
        for (const std::string& path : m_paths)
            shards.push_back(ReadShard(path));
        // A reference into the vector, as are the pointers gathered below, so shards must not grow
        // from here on. It is the first file given, not necessarily shard 0.
        const Shard& first = shards.front();
        // One scan: the same command line and version in every shard, only
        // the shard told apart.
        const std::string another = IsReproduceShard(first.meta) ? ": another run than " : ": another scan than ";
        for (const Shard& shard : shards) {
            // The comparison below skips "shard", so a differing N has to be caught here. Equal
            // counts also make one table of first.count slots fit every index.
            if (shard.count != first.count)
                Refuse(shard.path + ": shard " + Shown(shard.meta["shard"]) + " of another split than " + first.path + " (" + Shown(first.meta["shard"]) + ")");
            for (const auto& [key, value] : first.meta.items()) {
                if (key == "shard")
                    continue;
                // contains is asked first because the shard is const, and [] on a const Json must
                // not be given an absent key.
                if (!shard.meta.contains(key) || shard.meta[key] != value)
                    Refuse(shard.path + another + first.path + ": its " + key + " is " + (shard.meta.contains(key) ? Shown(shard.meta[key]) : "not given")
                        + ", not " + Shown(value));
            }
            // The loop above sees only the keys of the first shard; this one finds a key that the
            // other shard has in addition.
            for (const auto& [key, value] : shard.meta.items())
                if (!first.meta.contains(key))
                    Refuse(shard.path + another + first.path + ": it gives " + key + " " + Shown(value) + ", which " + first.path + " does not");
        }
        // Every shard once.
        std::vector<const Shard*> byIndex(static_cast<std::size_t>(first.count), nullptr);
        for (const Shard& shard : shards) {
            // A reference to the table's slot, so the assignment below fills the table itself. A
            // slot already filled means the same K was given before, and its path is still at hand
            // for the message.
            const Shard*& at = byIndex[static_cast<std::size_t>(shard.index)];
            if (at)
                Refuse("shard " + Shown(shard.meta["shard"]) + " is given twice: " + at->path + " and " + shard.path);
            at = &shard;
        }
        // Duplicates are already refused, so an empty slot is a shard not given. With shards 0/3
        // and 2/3, slot 1 is empty and the message asks for 1/3.
        for (std::size_t k = 0; k < byIndex.size(); ++k)
            if (!byIndex[k])
                Refuse("shard " + std::to_string(k) + "/" + std::to_string(first.count) + " is missing; every shard 0 … " + std::to_string(first.count - 1)
                    + " is needed once");
        if (IsReproduceShard(first.meta)) {
            std::vector<std::pair<std::string, const Json*>> metas;
            std::vector<const Json*> rows;
            // Walked by K, not in command-line order: MergeReproduction takes the position in
            // these lists as the shard's K.
            for (const Shard* shard : byIndex) {
                metas.emplace_back(shard->path, &shard->meta);
                rows.push_back(&shard->rows);
            }
            MergeReproduction(metas, rows, m_format, m_plot);
            return;
        }
        if (!m_plot.empty())
            throw CLI::ValidationError("--plot", "draws the figures of reproduce's shards; a scan's picture is drawn by scan --plot");
        // Each shard holds the values whose index is its K modulo N, in
        // order: the whole scan takes them in turn.
        const ScanGrid grid = GridOf(first);
        const std::int64_t values = grid.Count();
        for (const Shard* shard : byIndex) {
            // Counts the indices K, K + N, K + 2N … below values. With 10 values and N = 4, shard
            // 1 has (10 − 1 − 1) / 4 + 1 = 3 (1, 5, 9) and shard 3 has 2 (3, 7). With only 2
            // values shard 3 has none; the formula alone would give 1, hence the condition.
            const std::int64_t expected = values > shard->index ? (values - shard->index - 1) / shard->count + 1 : 0;
            if (static_cast<std::int64_t>(shard->rows.size()) != expected)
                Refuse(shard->path + ": " + std::to_string(shard->rows.size()) + " rows, where shard " + Shown(shard->meta["shard"]) + " of this grid has "
                    + std::to_string(expected) + " (a shard cut short?)");
        }
        const std::string variable = first.meta["vary"].get<std::string>();
        const bool network = first.meta.contains("graph");
        // These flags choose the columns of the header and the checks in Fields alike, so both
        // must be given the same ones or the table's rows would not match its header.
        const bool quantile = !network && first.meta.value("crowd", "") == "quantile";
        const bool members = !network && first.meta.value("members", "") == variable;
        const bool theory = network && !first.rows.empty() && first.rows.front().contains("theory");
        Json meta = first.meta;
        // The result is marked as the only shard of one, a K/N that ReadShard itself accepts, so
        // the joined JSON can be read as a shard again.
        meta["shard"] = "0/1";
        std::string text;
        const auto flush = [&] {
            Print(text);
            text.clear();
        };
        // The JSON is put together by hand around the rows, so the joined document never has to
        // exist in memory as one piece.
        if (m_format == Format::Json)
            text += "{\"meta\":" + JsonDump(meta) + ",\"rows\":[";
        else
            text += TableStart(m_format, quantile ? QuantileColumns : network ? (theory ? NetworkTheoryColumns : NetworkColumns)
                                                                              : RandomColumns);
        for (std::int64_t index = 0; index < values; ++index) {
            // The inverse of the split: with 3 shards, value 7 is in shard 7 % 3 = 1 at row 7 / 3
            // = 2. The row counts checked above keep both lookups in range.
            const Shard& shard = *byIndex[static_cast<std::size_t>(index % first.count)];
            const Json& row = shard.rows[static_cast<std::size_t>(index / first.count)];
            // Compared exactly, without a tolerance: the row must carry the very double the grid
            // gives for this index, which also catches rows in the wrong order. The message counts
            // rows from 1.
            if (!row.is_object() || !row.contains("value") || !row["value"].is_number() || row["value"].get<double>() != grid.Value(index))
                Refuse(shard.path + ": its row " + std::to_string(index / first.count + 1) + " is not the value " + ScanValueText(grid.Value(index), members)
                    + " of the grid");
            // Every row's fields are checked, whatever the format.
            const std::vector<std::string> fields = Fields(row, quantile, network, members, shard.path);
            if (m_format == Format::Json) {
                if (index > 0)
                    text += ',';
                text += JsonDump(row);
            } else {
                AppendRow(text, fields, m_format);
            }
            // Output leaves in blocks of about 1 MB, which bounds the buffer without a Print for
            // every row.
            if (text.size() > (1 << 20))
                flush();
        }
        if (m_format == Format::Json)
            text += "]}\n";
        // Prints what is left below the block size, and the closing brackets in JSON.
        flush();
    }

    // The columns of each kind stand in the order in which Fields returns them; change both
    // together.
    static constexpr const char* QuantileColumns = "value,final,cycle,steps";
    static constexpr const char* RandomColumns = "value,crowds,mean,min,q25,median,q75,max,share_above_half";
    static constexpr const char* NetworkColumns = "value,networks,mean,min,q25,median,q75,max,share_above_half,share_global";
    static constexpr const char* NetworkTheoryColumns
        = "value,networks,mean,min,q25,median,q75,max,share_above_half,share_global,theory_possible,theory_condition,theory_final";

private:
    // A row's fields as the scan prints them in a table, each checked to be
    // what a scan writes there: counts at least 1, levels 0 … 100, shares
    // 0 … 1, the quartiles in order.
    static std::vector<std::string> Fields(const Json& row, bool quantile, bool network, bool members, const std::string& path)
    {
        // Quotes the offending row through Shown, so a huge row still gives a short message.
        const auto refuse = [&](const std::string& why) { Refuse(path + ": a row that no scan writes (" + why + "): " + Shown(row)); };
        try {
            const std::string value = ScanValueText(row.at("value").get<double>(), members);
            const auto within = [&](const char* key, double low, double high) {
                const Json& field = row.at(key);
                // Written as a negated "inside the range", so a value that compares false with
                // everything, as NaN does, is refused too.
                if (!field.is_number() || !(field.get<double>() >= low && field.get<double>() <= high))
                    refuse(std::string(key) + " is not a number from " + Decimal(low) + " to " + Decimal(high));
                return field.get<double>();
            };
            const auto number = [&](const char* key, double low, double high) { return Decimal(within(key, low, high)); };
            const auto whole = [&](const char* key, double low) {
                // A number written as 3.0 is a floating-point value to the Json library and is
                // refused here; only 3 passes.
                const Json& field = row.at(key);
                if (!field.is_number_integer() || field.get<std::int64_t>() < low)
                    refuse(std::string(key) + " is not a whole number of at least " + Decimal(low));
                return std::to_string(field.get<std::int64_t>());
            };
            if (quantile) {
                const std::vector<int> cycle = row.at("cycle").get<std::vector<int>>();
                if (cycle.empty() || std::any_of(cycle.begin(), cycle.end(), [](int level) { return level < 0 || level > 100; }))
                    refuse("its cycle is not levels 0 … 100");
                // Called only for its upper limit, since whole checks nothing but the lower one.
                within("final", 0, 100);
                return { value, whole("final", 0), LevelList(cycle), whole("steps", 0) };
            }
            const double q25 = within("q25", 0, 100), median = within("median", 0, 100), q75 = within("q75", 0, 100);
            // The chain covers all five numbers, so 10, 20, 30, 40, 50 passes while a median of 45
            // with a q75 of 40 is refused.
            if (!(within("min", 0, 100) <= q25 && q25 <= median && median <= q75 && q75 <= within("max", 0, 100)))
                refuse("its quartiles are out of order");
            within("mean", 0, 100);
            // For random crowds min and max must be whole numbers, while the network rows below
            // may have fractions there.
            if (!network)
                return { value, whole("crowds", 1), number("mean", 0, 100), whole("min", 0), number("q25", 0, 100), number("median", 0, 100), number("q75", 0, 100),
                    whole("max", 0), number("share_above_half", 0, 1) };
            // A scan whose runs may swing leaves share_global empty.
            std::vector<std::string> fields { value, whole("networks", 1), number("mean", 0, 100), number("min", 0, 100), number("q25", 0, 100),
                number("median", 0, 100), number("q75", 0, 100), number("max", 0, 100), number("share_above_half", 0, 1),
                row.at("share_global").is_null() ? std::string("-") : number("share_global", 0, 1) };
            // Adds the three theory columns, matching the longer header. A missing or wrongly
            // typed entry makes at or get throw and ends in the refusal below.
            if (row.contains("theory")) {
                const Json& theory = row.at("theory");
                fields.push_back(theory.at("cascades_possible").get<bool>() ? "1" : "0");
                const double condition = theory.at("condition").get<double>(), final = theory.at("final").get<double>();
                if (!(condition >= 0) || !(final >= 0 && final <= 100))
                    refuse("its theory's condition or final level is out of range");
                fields.push_back(Decimal(condition));
                fields.push_back(Decimal(final));
            }
            return fields;
        } catch (const std::runtime_error&) {
            // A refusal made above already names its reason. What the Json library throws for a
            // missing key or a wrong type goes to the general message instead.
            throw;
        } catch (const std::exception&) {
            Refuse(path + ": a row without the scan's columns: " + Shown(row));
        }
    }

    std::vector<std::string> m_paths;
    // Empty when --plot is not given; only reproduce's shards may have it set.
    std::string m_plot;
    Format m_format = Format::Text;
};

}

const CommandInfo merge {
    "merge",
    "the shards of one scan, each written with --shard K/N, joined into the whole scan",
    "Joins the shards of one scan, each written by `scan --format json --shard K/N` (on many\n"
    "machines, a Slurm array's tasks …), into the whole scan, printed as the scan prints it\n"
    "(text, CSV with its header, or JSON), byte for byte what the scan run whole prints.\n"
    "Before a byte is written every shard is checked: each of 0 … N − 1 given once, all\n"
    "written by the same version with the same command line (only --shard and --threads may\n"
    "differ), each with all its rows. A mistake names the file and what differs. The shards of\n"
    "`reproduce --shard K/N --format json` join the same way into reproduce's report.",
    "tolvane-cli merge --format csv part-*.json > scan.csv",
    Define<MergeCommand>,
};

}
