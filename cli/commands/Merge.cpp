// merge: the shards of one scan joined into the whole scan.
#include "commands/Commands.h"

#include "Format.h"
#include "Json.h"
#include "Output.h"

#include "graph/Graph.h"
#include "model/Analysis.h"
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
    // Kept for the messages, so that a refusal can name the file.
    std::string path;
    Json meta;
    Json rows;
    // K and N of the shard's "K/N", with K counted from 0. ReadShard lets a shard through only
    // when 0 <= index < count, and Run relies on that when it indexes by shard.
    int index = 0, count = 1;
};

// Never returns, so the code after a failed check may take the condition as met, and a function
// may end in this call without a return value.
[[noreturn]] void Refuse(const std::string& why)
{
    throw std::runtime_error(why);
}

// Strings appear in messages without JSON quotes; other values appear as JSON.
std::string Shown(const Json& value)
{
    return value.is_string() ? value.get<std::string>() : JsonDump(value);
}

// Reads one file into a Shard or refuses with a message that starts with its path. The rows are
// only known to be an array here; Run checks their number and content.
Shard ReadShard(const std::string& path)
{
    // With an error code the file system queries report failure as false instead of throwing, so
    // the message stays the one chosen here.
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
        document = Json::parse(in);
    } catch (const std::exception& failure) {
        Refuse(path + ": not a scan's JSON output (tolvane-cli scan --format json): " + failure.what());
    }
    // The order matters: the document must be known to be an object holding both keys before they
    // are indexed, and meta must be an object before value() is called on it, which throws on
    // other types.
    if (!document.is_object() || !document.contains("meta") || !document.contains("rows") || !document["rows"].is_array() || !document["meta"].is_object()
        || document["meta"].value("program", "") != "tolvane-cli" || !document["meta"].contains("vary") || !document["meta"].contains("shard"))
        Refuse(path + ": not a scan's JSON output (tolvane-cli scan --format json)");
    shard.meta = std::move(document["meta"]);
    shard.rows = std::move(document["rows"]);
    const std::string text = shard.meta["shard"].is_string() ? shard.meta["shard"].get<std::string>() : std::string();
    const auto slash = text.find('/');
    try {
        // For "2/8" this reads 2 before the slash and 8 after it. A shard that is not a string
        // became empty text above, and stoi throws on that, so it ends in the same refusal.
        shard.index = std::stoi(text.substr(0, slash));
        shard.count = std::stoi(text.substr(slash + 1));
    } catch (const std::exception&) {
        Refuse(path + ": its shard '" + text + "' is no K/N");
    }
    // Without a slash, slash + 1 wraps round to 0 and both numbers are read from the whole text,
    // so the missing slash has to be refused here.
    if (slash == std::string::npos || shard.count < 1 || shard.index < 0 || shard.index >= shard.count)
        Refuse(path + ": its shard '" + text + "' is no K/N");
    return shard;
}

// The grid the shards' meta gives, as the scan read it.
ScanGrid GridOf(const Shard& shard)
{
    // The meta holds numbers while ScanGrid::Parse takes text, so each is written back as a
    // decimal. A value that is no number is passed on as empty text.
    const auto text = [&](const char* key) {
        const Json& value = shard.meta[key];
        return value.is_number() ? Decimal(value.get<double>()) : std::string();
    };
    const auto grid = ScanGrid::Parse(text("from"), text("to"), text("step"));
    if (!grid)
        Refuse(shard.path + ": its grid (from, to, step) is no scan's grid");
    return *grid;
}

// Works in stages, each relying on the one before: sizes, reading, same scan, each shard once, row
// counts, and then the rows in grid order. Tables and JSON come from the same loop and differ only
// in how a row is written.
class MergeCommand : public Command {
public:
    explicit MergeCommand(CommandLine& line)
    {
        line.Words(m_paths, "SHARD.json…", "the shards, each written by scan --format json --shard K/N");
        AddFormat(line, m_format);
        line.AfterParsing([this] {
            if (m_paths.empty())
                throw CLI::ValidationError("merge", "give the shards' files (part-*.json), each written by scan --format json --shard K/N");
        });
    }

    void Run() override
    {
        // Every shard read and checked before a byte is written.
        std::uint64_t bytes = 0;
        // A pass over the sizes alone, so that the memory check comes before any file is parsed.
        for (const std::string& path : m_paths) {
            std::error_code error;
            if (!std::filesystem::is_regular_file(path, error))
                Refuse(path + ": " + (std::filesystem::exists(path, error) ? "is not a regular file" : "file not found"));
            const std::uintmax_t size = std::filesystem::file_size(path, error);
            if (!error)
                bytes += size;
        }
        // Memory is reckoned at eight times the size of the files, since all shards are held
        // parsed at once. The shift by 20 gives whole binary megabytes, rounded down: 3,000,000
        // bytes show as 2.
        graph::CheckMemory(bytes * 8, "the shards (" + std::to_string(bytes >> 20) + " MB of JSON)", "merge fewer values at a time");
        std::vector<Shard> shards;
        for (const std::string& path : m_paths)
            shards.push_back(ReadShard(path));
        // There is a first shard because an empty list is refused after parsing. This reference
        // and the pointers in byIndex point into shards, so the vector must not grow from here on.
        const Shard& first = shards.front();
        // One scan: the same command line and version in every shard, only
        // the shard told apart.
        for (const Shard& shard : shards) {
            // The split is compared on its own because the loop below skips the "shard" key.
            if (shard.count != first.count)
                Refuse(shard.path + ": shard " + Shown(shard.meta["shard"]) + " of another split than " + first.path + " (" + Shown(first.meta["shard"]) + ")");
            for (const auto& [key, value] : first.meta.items()) {
                if (key == "shard")
                    continue;
                if (!shard.meta.contains(key) || shard.meta[key] != value)
                    Refuse(shard.path + ": another scan than " + first.path + ": its " + key + " is " + (shard.meta.contains(key) ? Shown(shard.meta[key]) : "not given")
                        + ", not " + Shown(value));
            }
            // The loop above finds keys that are missing or different in this shard. This one
            // finds keys that only this shard has, which would otherwise go unnoticed.
            for (const auto& [key, value] : shard.meta.items())
                if (!first.meta.contains(key))
                    Refuse(shard.path + ": another scan than " + first.path + ": it gives " + key + " " + Shown(value) + ", which " + first.path + " does not");
        }
        // Every shard once.
        std::vector<const Shard*> byIndex(static_cast<std::size_t>(first.count), nullptr);
        for (const Shard& shard : shards) {
            // A reference to the slot, so the assignment below fills byIndex itself. The index is
            // in range because every shard has the same count and an index below it.
            const Shard*& at = byIndex[static_cast<std::size_t>(shard.index)];
            if (at)
                Refuse("shard " + Shown(shard.meta["shard"]) + " is given twice: " + at->path + " and " + shard.path);
            at = &shard;
        }
        // After this loop no slot is null, and the code below follows the pointers without a test.
        for (std::size_t k = 0; k < byIndex.size(); ++k)
            if (!byIndex[k])
                Refuse("shard " + std::to_string(k) + "/" + std::to_string(first.count) + " is missing; every shard 0 … " + std::to_string(first.count - 1)
                    + " is needed once");
        // Each shard holds the values whose index is its K modulo N, in
        // order: the whole scan takes them in turn.
        const ScanGrid grid = GridOf(first);
        const std::int64_t values = grid.Count();
        for (const Shard* shard : byIndex) {
            // With 101 values in 4 shards, shard 0 has (101 - 0 - 1) / 4 + 1 = 26 rows and shards
            // 1 to 3 have 25 each. The guard covers a shard beyond the last value: for 2 values,
            // shard 3 would otherwise come out as -2 / 4 + 1 = 1 instead of 0.
            const std::int64_t expected = values > shard->index ? (values - shard->index - 1) / shard->count + 1 : 0;
            if (static_cast<std::int64_t>(shard->rows.size()) != expected)
                Refuse(shard->path + ": " + std::to_string(shard->rows.size()) + " rows, where shard " + Shown(shard->meta["shard"]) + " of this grid has "
                    + std::to_string(expected) + " (a shard cut short?)");
        }
        const std::string variable = first.meta["vary"].get<std::string>();
        // The kind of scan is read from the meta: a graph makes it a network scan, and only
        // without one can it be quantile or vary the members. These flags choose both the header
        // and the fields, so the two must be changed together.
        const bool network = first.meta.contains("graph");
        const bool quantile = !network && first.meta.value("crowd", "") == "quantile";
        const bool members = !network && first.meta.value("members", "") == variable;
        const bool theory = network && !first.rows.empty() && first.rows.front().contains("theory");
        Json meta = first.meta;
        // The merged output counts as the only shard of an unsplit scan.
        meta["shard"] = "0/1";
        std::string text;
        const auto flush = [&] {
            Print(text);
            text.clear();
        };
        // The JSON is put together by hand so that rows can go out in pieces, without a second
        // document that holds them all.
        if (m_format == Format::Json)
            text += "{\"meta\":" + JsonDump(meta) + ",\"rows\":[";
        else
            text += TableStart(m_format, quantile ? QuantileColumns : network ? (theory ? NetworkTheoryColumns : NetworkColumns) : RandomColumns);
        for (std::int64_t index = 0; index < values; ++index) {
            // Value 7 of a scan in 3 shards is row 7 / 3 = 2 of shard 7 % 3 = 1. The row count
            // check above keeps both indexes in range.
            const Shard& shard = *byIndex[static_cast<std::size_t>(index % first.count)];
            const Json& row = shard.rows[static_cast<std::size_t>(index / first.count)];
            // The numbers are compared exactly, with no tolerance: a row has to read back to the
            // very double the grid gives. This catches rows that are out of order even when their
            // number is right.
            if (!row.is_object() || !row.contains("value") || !row["value"].is_number() || row["value"].get<double>() != grid.Value(index))
                Refuse(shard.path + ": its row " + std::to_string(index / first.count + 1) + " is not the value " + ScanValueText(grid.Value(index), members)
                    + " of the grid");
            if (m_format == Format::Json) {
                if (index > 0)
                    text += ',';
                text += JsonDump(row);
            } else {
                AppendRow(text, Fields(row, quantile, network, members, shard.path), m_format);
            }
            // Output leaves in pieces of a little over 1,048,576 bytes, so a long scan does not
            // pile up in memory.
            if (text.size() > (1 << 20))
                flush();
        }
        if (m_format == Format::Json)
            text += "]}\n";
        // Sends what is left since the last piece, including the closing brackets of the JSON.
        flush();
    }

    // The column names of each header must stay in the order in which Fields returns the values
    // for that kind of scan.
    static constexpr const char* QuantileColumns = "value,final,cycle,steps";
    static constexpr const char* RandomColumns = "value,crowds,mean,min,q25,median,q75,max,share_above_half";
    static constexpr const char* NetworkColumns = "value,networks,mean,min,q25,median,q75,max,share_above_half,share_global";
    static constexpr const char* NetworkTheoryColumns
        = "value,networks,mean,min,q25,median,q75,max,share_above_half,share_global,theory_possible,theory_condition,theory_final";

private:
    // A row's fields as the scan prints them in a table.
    static std::vector<std::string> Fields(const Json& row, bool quantile, bool network, bool members, const std::string& path)
    {
        // at() throws on a missing key and get() on a wrong type, so one handler covers all
        // columns and reports the whole row with its file.
        try {
            const std::string value = ScanValueText(row.at("value").get<double>(), members);
            const auto number = [&](const char* key) { return Decimal(row.at(key).get<double>()); };
            const auto whole = [&](const char* key) { return std::to_string(row.at(key).get<std::int64_t>()); };
            if (quantile)
                return { value, whole("final"), LevelList(row.at("cycle").get<std::vector<int>>()), whole("steps") };
            // Smallest and largest are whole numbers for crowds, but decimals in the network rows
            // below.
            if (!network)
                return { value, whole("crowds"), number("mean"), whole("min"), number("q25"), number("median"), number("q75"), whole("max"), number("share_above_half") };
            std::vector<std::string> fields { value, whole("networks"), number("mean"), number("min"), number("q25"), number("median"), number("q75"), number("max"),
                number("share_above_half"), number("share_global") };
            if (row.contains("theory")) {
                const Json& theory = row.at("theory");
                // The table shows the truth value as 1 or 0, while JSON output passes the row on
                // as it was read.
                fields.push_back(theory.at("cascades_possible").get<bool>() ? "1" : "0");
                fields.push_back(Decimal(theory.at("condition").get<double>()));
                fields.push_back(Decimal(theory.at("final").get<double>()));
            }
            return fields;
        } catch (const std::exception&) {
            Refuse(path + ": a row without the scan's columns: " + JsonDump(row));
        }
    }

    std::vector<std::string> m_paths;
    Format m_format = Format::Text;
};

}

// A const at namespace scope is private to its source file unless declared extern first, so the
// include of Commands.h is what makes this row visible to other files.
const CommandInfo merge {
    "merge",
    "the shards of one scan, each written with --shard K/N, joined into the whole scan",
    "Joins the shards of one scan, each written by `scan --format json --shard K/N` (on many\n"
    "machines, a Slurm array's tasks …), into the whole scan, printed as the scan prints it\n"
    "(text, CSV with its header, or JSON), byte for byte what the scan run whole prints.\n"
    "Before a byte is written every shard is checked: each of 0 … N − 1 given once, all\n"
    "written by the same version with the same command line (only --shard and --threads may\n"
    "differ), each with all its rows. A mistake names the file and what differs.",
    "tolvane-cli merge --format csv part-*.json > scan.csv",
    Define<MergeCommand>,
};

}
