#include "MemberFile.h"

#include "DataCursor.h"
#include "DataFile.h"
#include "Errors.h"
#include "NumberToken.h"

#include <algorithm>
#include <stdexcept>

namespace tolvane {

namespace {

std::int32_t ConvertNumber(std::string_view token)
{
    auto value = ParseNumberToken(token);
    if (!value)
        throw InOutError(InOutError::Cause::NumberFormat);
    return *value;
}

// Reads one number: blanks first, then up to MaxNumberLength characters above
// code 32. The end of data while skipping gives 0.
std::int32_t ReadNumber(DataCursor& data)
{
    data.SkipBlanks();
    if (data.AtEnd())
        return 0;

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
        return ConvertNumber(std::string_view(begin, length));
    }

    // Special case: the number runs on into the next chunk.
    char token[MaxNumberLength];
    std::size_t collected = 0;
    while (collected < MaxNumberLength && !data.AtEnd() && data.Peek() > ' ') {
        token[collected++] = static_cast<char>(data.Peek());
        data.Advance();
    }
    return ConvertNumber(std::string_view(token, collected));
}

// Reads every record and hands each member of the data set to `member` as
// (entry, exit) with the exit already made NeverExits where it is not above
// the entry. Returns the number of records.
template<typename Sink>
std::int64_t ReadRecords(DataCursor& data, int dataSetIndex, Sink&& member)
{
    if (dataSetIndex < 0 || dataSetIndex >= DataSetCount)
        throw std::invalid_argument("data set index out of range");
    const int firstColumn = 2 * dataSetIndex;
    std::int64_t rows = 0;
    while (!data.AtEnd()) {
        ++rows;
        std::int32_t columns[4];
        long long entryLine = 0;
        for (int column = 0; column < 4; ++column) {
            columns[column] = ReadNumber(data);
            // A number holds no line break, so this is the line it stood on.
            if (column == firstColumn)
                entryLine = data.Line();
        }
        if (!data.AtEnd())
            data.SkipRestOfLine();

        const std::int32_t entry = columns[firstColumn];
        std::int32_t exit = columns[firstColumn + 1];
        if (entry > 100)
            continue;
        // A negative entry would index below the reaction curve.
        if (entry < 0)
            throw NegativeThresholdError(entryLine);
        if (exit <= entry)
            exit = NeverExits;
        member(entry, exit);
    }
    return rows;
}

MemberTable CountMembers(DataCursor& data, int dataSetIndex)
{
    MemberTable table;
    table.RowCount = ReadRecords(data, dataSetIndex, [&](std::int32_t entry, std::int32_t exit) { table.Add(entry, exit); });
    return table;
}

MemberList ListMembers(DataCursor& data, int dataSetIndex)
{
    MemberList list;
    list.RowCount = ReadRecords(data, dataSetIndex, [&](std::int32_t entry, std::int32_t exit) {
        list.EntryThreshold.push_back(entry);
        list.ExitThreshold.push_back(exit);
    });
    return list;
}

}

MemberTable ReadMembers(DataFile& file, int dataSetIndex)
{
    DataCursor data(file);
    return CountMembers(data, dataSetIndex);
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
