// libFuzzer target for the data file reader. Every input is a data file,
// read for both data sets, from memory and through a real file descriptor.
// What must always hold:
// - reading ends with members, a number-format error (106) or a negative
//   threshold, never anything else;
// - file and memory give the same result, and the counts the curve is built
//   from hold exactly the members of the list in file order;
// - after success every entry is 0 … 100 and every exit is above its entry;
// - the curve is 0 … 100 everywhere, or, with no members, the invalid
//   operation with an all-zero curve;
// - the diagnosis of `check` counts the same rows and members as the reader,
//   and finds every bad number the reader finds (and one the reader never
//   reaches when it stops at a negative entry first);
// - one reading of both data sets succeeds exactly when a reading of each
//   does, with the same members.

#include "model/Errors.h"
#include "model/MemberFile.h"
#include "model/ReactionCurve.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <sys/mman.h>
#include <unistd.h>

using namespace tolvane;

namespace {

[[noreturn]] void Violated(const char* what)
{
    std::fprintf(stderr, "reader fuzzer: %s\n", what);
    std::abort();
}

// A result to compare: the members, or the error's message.
using Outcome = std::variant<MemberList, std::string>;

template <typename Read>
Outcome Attempt(Read read)
{
    try {
        return read();
    } catch (const InOutError& error) {
        if (error.Number() != InOutError::NumberFormat)
            Violated("an input/output error other than 106 from bytes alone");
        return std::string(error.what());
    } catch (const NegativeThresholdError& error) {
        return std::string(error.what());
    }
}

void CheckMembers(const MemberList& list, const MemberTable& table)
{
    if (list.EntryThreshold.size() != list.ExitThreshold.size() || list.MemberCount() > list.RowCount)
        Violated("member list out of shape");
    MemberTable counted;
    counted.RowCount = list.RowCount;
    for (std::int64_t m = 0; m < list.MemberCount(); ++m) {
        if (list.EntryThreshold[m] < 0 || list.EntryThreshold[m] > 100)
            Violated("entry threshold outside 0 … 100");
        if (list.ExitThreshold[m] <= list.EntryThreshold[m])
            Violated("exit threshold not above the entry");
        counted.Add(list.EntryThreshold[m], list.ExitThreshold[m]);
    }
    if (!(counted == table))
        Violated("the counts disagree with the list");
    Curve curve;
    curve.fill(-1);
    try {
        BuildReactionCurve(table, curve);
    } catch (const InvalidFloatOperation&) {
        if (table.MemberCount() != 0)
            Violated("invalid operation with members");
        for (double value : curve)
            if (value != 0)
                Violated("curve not all zeros after the invalid operation");
        return;
    }
    if (table.MemberCount() == 0)
        Violated("no error for no members");
    for (double value : curve)
        if (!(value >= 0 && value <= 100))
            Violated("curve value outside 0 … 100");
}

bool Same(const Outcome& a, const Outcome& b)
{
    if (a.index() != b.index())
        return false;
    if (auto* message = std::get_if<std::string>(&a))
        return *message == std::get<std::string>(b);
    const auto& x = std::get<MemberList>(a);
    const auto& y = std::get<MemberList>(b);
    return x.RowCount == y.RowCount && x.EntryThreshold == y.EntryThreshold && x.ExitThreshold == y.ExitThreshold;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The same bytes as a real file, read through the file reader.
    const int fd = ::memfd_create("tolvane-fuzz", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size))
        Violated("cannot make the file");
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    for (int dataSet = 0; dataSet < DataSetCount; ++dataSet) {
        const Outcome fromMemory = Attempt([&] { return ListMembers(bytes, dataSet); });
        const Outcome fromFile = Attempt([&] { return ListMembersFrom(path, dataSet); });
        if (!Same(fromMemory, fromFile))
            Violated("file and memory disagree");
        const auto counted = Attempt([&] { return MemberList { {}, {}, LoadMembersFrom(path, dataSet).RowCount }; });
        if (counted.index() != fromMemory.index())
            Violated("the counting reader and the list disagree");
        if (auto* list = std::get_if<MemberList>(&fromMemory))
            CheckMembers(*list, ParseMembers(bytes, dataSet));
        const FileDiagnosis diagnosis = DiagnoseFile(path);
        const auto* message = std::get_if<std::string>(&fromMemory);
        const bool badNumber = message && *message == InOutError(InOutError::Cause::NumberFormat).what();
        // The reader stops at a negative entry of its data set, which may come
        // before the bad number the diagnosis goes on to find.
        if (badNumber != diagnosis.numberFormat.has_value() && !(diagnosis.numberFormat && message && !badNumber))
            Violated("the diagnosis and the reader disagree on a bad number");
        if (auto* list = std::get_if<MemberList>(&fromMemory)) {
            if (diagnosis.rows != list->RowCount || diagnosis.dataSets[static_cast<std::size_t>(dataSet)].members != list->MemberCount())
                Violated("the diagnosis counts other rows or members than the reader");
        }
    }
    // One reading of both data sets, as the explorer reads, agrees with a
    // reading of each: both good and the same members, or a failure.
    const auto members = [&](int dataSet) -> std::optional<std::int64_t> {
        try {
            return LoadMembersFrom(path, dataSet).MemberCount();
        } catch (const Error&) {
            return std::nullopt;
        }
    };
    const auto first = members(0), second = members(1);
    try {
        const auto both = LoadBothDataSets(path);
        if (!first || !second || *first != both[0].MemberCount() || *second != both[1].MemberCount())
            Violated("one reading of both data sets disagrees with a reading of each");
    } catch (const Error&) {
        if (first && second)
            Violated("one reading of both data sets fails where a reading of each does not");
    }
    ::close(fd);
    return 0;
}
