#include "MemberFile.h"

#include "DataCursor.h"
#include "DataFile.h"
#include "Errors.h"
#include "NumberToken.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tolvane {

namespace {

// One record as read: its four numbers (0 where the data ended first), how
// many of them were there, the line each stood on, and the line it began on.
struct Record {
    std::int32_t columns[4];
    int numbers;
    long long lines[4];
    long long line;
};

std::int32_t ConvertNumber(std::string_view token, const DataCursor& data)
{
    auto value = ParseNumberToken(token);
    if (!value)
        throw NumberFormatError(data.Line(), std::string(token));
    return *value;
}

// Reads one number: blanks first, then up to MaxNumberLength characters above
// code 32. The end of data while skipping gives 0, and `found` stays false.
std::int32_t ReadNumber(DataCursor& data, bool& found)
{
    data.SkipBlanks();
    if (data.AtEnd())
        return 0;
    found = true;

    const char* begin = data.Cursor();
    const std::size_t available = static_cast<std::size_t>(data.ChunkEnd() - begin);
    const char* limit = begin + std::min(available, MaxNumberLength);

    // Special case: up to 7 plain digits followed by a blank, by far the most
    // common number. Eight bytes are looked at together, so that the
    // number's length costs no branch.
    if (available >= sizeof(std::uint64_t)) {
        if (auto plain = ParsePlainDigits(begin)) {
            data.Advance(plain->length);
            return plain->value;
        }
    }
    const char* end = begin;

    // Any other number that ends inside the chunk is read in place.
    while (end != limit && static_cast<unsigned char>(*end) > ' ')
        ++end;
    const auto length = static_cast<std::size_t>(end - begin);
    if (length < available || length == MaxNumberLength) {
        data.Advance(length);
        return ConvertNumber(std::string_view(begin, length), data);
    }

    // Special case: the number runs on into the next chunk.
    char token[MaxNumberLength];
    std::size_t collected = 0;
    while (collected < MaxNumberLength && !data.AtEnd() && data.Peek() > ' ') {
        token[collected++] = static_cast<char>(data.Peek());
        data.Advance();
    }
    return ConvertNumber(std::string_view(token, collected), data);
}

// Reads every record and hands it to `record`. Returns the number of records.
template <typename Sink>
std::int64_t ReadRecords(DataCursor& data, Sink&& record)
{
    std::int64_t rows = 0;
    while (!data.AtEnd()) {
        ++rows;
        Record read {};
        read.line = data.Line();
        for (int column = 0; column < 4; ++column) {
            bool found = false;
            read.columns[column] = ReadNumber(data, found);
            read.numbers += found;
            // A number holds no line break, so this is the line it stood on.
            read.lines[column] = data.Line();
        }
        if (!data.AtEnd())
            data.SkipRestOfLine();
        record(read);
    }
    return rows;
}

// Hands each member of the data set in `record` to `member` as (entry,
// exit), the exit made NeverExits where it is not above the entry.
template <typename Sink>
void TakeMember(const Record& record, int dataSetIndex, Sink&& member)
{
    const int firstColumn = 2 * dataSetIndex;
    const std::int32_t entry = record.columns[firstColumn];
    std::int32_t exit = record.columns[firstColumn + 1];
    if (entry > 100)
        return;
    // A negative entry would index below the reaction curve.
    if (entry < 0)
        throw NegativeThresholdError(record.lines[firstColumn]);
    if (exit <= entry)
        exit = NeverExits;
    member(entry, exit);
}

void CheckDataSet(int dataSetIndex)
{
    if (dataSetIndex < 0 || dataSetIndex >= DataSetCount)
        throw std::invalid_argument("data set index out of range");
}

// The line of a record that holds no number at all: blank content after the
// last record, which the rules count as a record of zeros.
std::optional<long long> BlankLine(const Record& record)
{
    return record.numbers == 0 ? std::optional<long long>(record.line) : std::nullopt;
}

MemberTable CountMembers(DataCursor& data, int dataSetIndex)
{
    CheckDataSet(dataSetIndex);
    MemberTable table;
    table.RowCount = ReadRecords(data, [&](const Record& record) {
        TakeMember(record, dataSetIndex, [&](std::int32_t entry, std::int32_t exit) { table.Add(entry, exit); });
        table.BlankRecordLine = BlankLine(record);
    });
    return table;
}

MemberList ListMembers(DataCursor& data, int dataSetIndex)
{
    CheckDataSet(dataSetIndex);
    MemberList list;
    list.RowCount = ReadRecords(data, [&](const Record& record) {
        TakeMember(record, dataSetIndex, [&](std::int32_t entry, std::int32_t exit) {
            list.EntryThreshold.push_back(entry);
            list.ExitThreshold.push_back(exit);
        });
    });
    return list;
}

}

MemberTable ReadMembers(DataFile& file, int dataSetIndex)
{
    DataCursor data(file);
    return CountMembers(data, dataSetIndex);
}

MemberTable LoadMembersFrom(const std::filesystem::path& path, int dataSetIndex, const std::function<void(std::string_view)>& seen)
{
    DataFile file(path);
    DataCursor data(file, seen);
    MemberTable table = CountMembers(data, dataSetIndex);
    // What lies past a Ctrl-Z is no data, but it is part of the file.
    auto buffer = std::unique_ptr<char[]>(new char[DataCursor::ChunkSize]);
    while (const std::size_t count = file.Read(buffer.get(), DataCursor::ChunkSize))
        seen(std::string_view(buffer.get(), count));
    return table;
}

std::array<MemberTable, DataSetCount> LoadBothDataSets(const std::filesystem::path& path, const std::function<void(std::string_view)>& seen)
{
    DataFile file(path);
    DataCursor data(file, seen);
    std::array<MemberTable, DataSetCount> tables;
    const std::int64_t rows = ReadRecords(data, [&](const Record& record) {
        for (int set = 0; set < DataSetCount; ++set) {
            MemberTable& table = tables[static_cast<std::size_t>(set)];
            TakeMember(record, set, [&](std::int32_t entry, std::int32_t exit) { table.Add(entry, exit); });
            table.BlankRecordLine = BlankLine(record);
        }
    });
    for (auto& table : tables)
        table.RowCount = rows;
    return tables;
}

FileDiagnosis DiagnoseFile(const std::filesystem::path& path)
{
    DataFile file(path);
    DataCursor data(file);
    FileDiagnosis diagnosis;
    try {
        ReadRecords(data, [&](const Record& record) {
            diagnosis.rows += 1;
            if (record.numbers == 0)
                diagnosis.blankRecordLine = record.line;
            else if (record.numbers < 4)
                diagnosis.paddedRecord = PaddedRecord { record.line, record.numbers };
            for (int set = 0; set < DataSetCount; ++set) {
                auto& counts = diagnosis.dataSets[static_cast<std::size_t>(set)];
                const std::int32_t entry = record.columns[2 * set];
                if (entry > 100) {
                    ++counts.nonMembers;
                } else if (entry < 0) {
                    if (++counts.negativeEntries <= static_cast<std::int64_t>(DataSetDiagnosis::NegativeLinesKept))
                        counts.negativeEntryLines.push_back(record.lines[2 * set]);
                } else {
                    ++counts.members;
                    const std::int32_t exit = record.columns[2 * set + 1];
                    counts.neverLeave += exit <= entry || exit > 100;
                }
            }
        });
    } catch (const NumberFormatError& error) {
        diagnosis.numberFormat = BadNumber { error.Line(), error.Text() };
    }
    return diagnosis;
}

MemberTable LoadMembersFrom(const std::filesystem::path& path, int dataSetIndex)
{
    DataFile file(path);
    return ReadMembers(file, dataSetIndex);
}

MemberTable LoadMembers(int dataSetIndex)
{
    return LoadMembersFrom(DataFileName, dataSetIndex);
}

MemberTable ParseMembers(std::string_view bytes, int dataSetIndex)
{
    DataCursor data(bytes);
    return CountMembers(data, dataSetIndex);
}

MemberList ListMembers(std::string_view bytes, int dataSetIndex)
{
    DataCursor data(bytes);
    return ListMembers(data, dataSetIndex);
}

MemberList ListMembersFrom(const std::filesystem::path& path, int dataSetIndex)
{
    DataFile file(path);
    DataCursor data(file);
    return ListMembers(data, dataSetIndex);
}

}
