// tolvane-cli check: a diagnosis of a data file by the reading rules.

#include "commands/Commands.h"

#include "DataOptions.h"
#include "Output.h"

#include "model/Errors.h"
#include "model/MemberFile.h"
#include "platform/core/FileOutput.h"

namespace tolvane::cli::commands {

namespace {

// The report is built as one string and nothing is printed here, so the caller can show it before
// it throws. JSON returns early and keeps a key for each problem, null when there is none; text
// adds a problem's line only when the problem was found.
std::string FormatCheck(const FileDiagnosis& diagnosis, const std::string& file, Format format)
{
    // Indexed by the data set's number in both formats, so the order is the order of the data sets
    // and there must be at least DataSetCount entries.
    static const char* const Labels[] = { "ＴＶ", "服装" };
    if (format == Format::Json) {
        Json sets = Json::array();
        for (int set = 0; set < DataSetCount; ++set) {
            const auto& counts = diagnosis.dataSets[static_cast<std::size_t>(set)];
            sets.push_back(Json { { "data_set", set }, { "label", Labels[set] }, { "members", counts.members }, { "non_members", counts.nonMembers },
                { "never_leave", counts.neverLeave }, { "negative_entries", counts.negativeEntries },
                { "negative_entry_lines", counts.negativeEntryLines } });
        }
        Json document { { "file", file }, { "rows", diagnosis.rows }, { "data_sets", sets } };
        document["blank_record_line"] = diagnosis.blankRecordLine ? Json(*diagnosis.blankRecordLine) : Json(nullptr);
        document["padded_record"] = diagnosis.paddedRecord ? Json { { "line", diagnosis.paddedRecord->line }, { "numbers", diagnosis.paddedRecord->numbers } } : Json(nullptr);
        document["number_format_error"] = diagnosis.numberFormat ? Json { { "line", diagnosis.numberFormat->line }, { "text", diagnosis.numberFormat->text } } : Json(nullptr);
        return JsonDump(document) + '\n';
    }
    std::string text = "rows\t" + std::to_string(diagnosis.rows) + '\n';
    for (int set = 0; set < DataSetCount; ++set) {
        const auto& counts = diagnosis.dataSets[static_cast<std::size_t>(set)];
        text += "data set " + std::to_string(set) + " " + Labels[set] + "\tmembers " + std::to_string(counts.members) + ", non-members "
            + std::to_string(counts.nonMembers) + " (entry above 100), never leave " + std::to_string(counts.neverLeave) + '\n';
        // The lines listed can be fewer than the negative entries counted, and the test after this
        // loop reports the difference. With 12 entries counted and 10 lines listed, ten lines are
        // followed by "2 more in data set 0 (12 in all)". The size is cast to a signed type so
        // that the comparison and the subtraction are both signed.
        for (long long line : counts.negativeEntryLines)
            text += "negative entry\tline " + std::to_string(line) + ", data set " + std::to_string(set) + ": the data set cannot be read\n";
        if (counts.negativeEntries > static_cast<std::int64_t>(counts.negativeEntryLines.size()))
            text += "negative entry\t" + std::to_string(counts.negativeEntries - static_cast<std::int64_t>(counts.negativeEntryLines.size()))
                + " more in data set " + std::to_string(set) + " (" + std::to_string(counts.negativeEntries) + " in all)\n";
    }
    if (diagnosis.paddedRecord)
        text += "padded record\tline " + std::to_string(diagnosis.paddedRecord->line) + ": the file ends after " + std::to_string(diagnosis.paddedRecord->numbers)
            + " of its 4 numbers; the rest count as 0\n";
    if (diagnosis.blankRecordLine)
        text += "blank record\tline " + std::to_string(*diagnosis.blankRecordLine)
            + ": blank content after the last record counts as a record of zeros, a member who always takes part\n";
    if (diagnosis.numberFormat) {
        // The mark is three bytes, and starts_with has proved they are there before substr(3)
        // drops them. A text of the mark followed by 12x is shown as a byte-order mark before
        // '12x'; a text without the mark is only quoted.
        const std::string& bad = diagnosis.numberFormat->text;
        // An editor's byte-order mark looks like nothing at all on screen.
        const std::string shown = bad.starts_with("\xEF\xBB\xBF") ? "a byte-order mark (EF BB BF) before '" + Printable(bad.substr(3)) + "'"
                                                                  : "'" + Printable(bad) + "'";
        text += "number format\tline " + std::to_string(diagnosis.numberFormat->line) + ": " + shown + " is not a whole number; reading stops here\n";
    }
    return text;
}

class CheckCommand : public DataCommand {
public:
    explicit CheckCommand(CommandLine& line)
    {
        AddFileOption(line, m_data);
        // FormatCheck has a branch for JSON and writes everything else as text, so a further
        // format allowed here would come out as text until it gets a branch there.
        AddFormat(line, m_format, { "text", "json" });
    }

    // Exit status 1 when a data set cannot be read, with the reader's own
    // message; what was diagnosed is printed first.
    void Run() override
    {
        // Diagnosing collects the problems as data instead of stopping at the first, which is what
        // lets the whole report go out ahead of the error.
        const FileDiagnosis diagnosis = DiagnoseFile(m_data.file);
        Print(FormatCheck(diagnosis, m_data.file, m_format));
        // The order decides which error is thrown when there are several: a broken number comes
        // before any negative entry, and among negative entries the lower data set comes first,
        // with its first listed line. Padded and blank records throw nothing here, because they
        // are still read as records.
        if (diagnosis.numberFormat)
            throw NumberFormatError(diagnosis.numberFormat->line, diagnosis.numberFormat->text);
        for (const auto& set : diagnosis.dataSets)
            if (!set.negativeEntryLines.empty())
                throw NegativeThresholdError(set.negativeEntryLines.front());
    }
};

}

// A const at namespace scope is private to its source file by default. The extern declaration in
// Commands.h is what makes this row visible to the others, so that include has to stay.
const CommandInfo check {
    "check",
    "a diagnosis of a data file: rows, members, and each problem with its line",
    "A diagnosis of a data file, by the reading rules, for both data sets: rows, members, rows\n"
    "that make no member (entry above 100), members who never leave, negative entries, a last\n"
    "record cut short by the end of the file (padded with zeros), blank content after the last\n"
    "record (which counts as a member of zeros), and the first number that breaks the number\n"
    "rules, each with its line. Exit status 0 when both data sets read, 1 otherwise.",
    "tolvane-cli check --file examples/tolvane.txt",
    Define<CheckCommand>,
};

}
