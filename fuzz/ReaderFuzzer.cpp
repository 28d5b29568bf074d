// libFuzzer target for the data file reader. Every input is a data file,
// read for both data sets, from memory and through a real file descriptor.
// What must always hold:
// - reading ends with members, a number-format error (106) or a negative
//   threshold, never anything else;
// - file and memory give the same result;
// - after success every entry is 0 … 100 and every exit is above its entry;
// - the curve is 0 … 100 everywhere, or, with no members, the invalid
//   operation with an all-zero curve.

#include "model/Errors.h"
#include "model/MemberFile.h"
#include "model/ReactionCurve.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
using Outcome = std::variant<MemberTable, std::string>;

template<typename Read>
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

void CheckMembers(const MemberTable& table)
{
    if (table.EntryThreshold.size() != table.ExitThreshold.size() || table.MemberCount() > table.RowCount)
        Violated("member table out of shape");
    for (std::int64_t m = 0; m < table.MemberCount(); ++m) {
        if (table.EntryThreshold[m] < 0 || table.EntryThreshold[m] > 100)
            Violated("entry threshold outside 0 … 100");
        if (table.ExitThreshold[m] <= table.EntryThreshold[m])
            Violated("exit threshold not above the entry");
    }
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
    const auto& x = std::get<MemberTable>(a);
    const auto& y = std::get<MemberTable>(b);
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
        const Outcome fromMemory = Attempt([&] { return ParseMembers(bytes, dataSet); });
        const Outcome fromFile = Attempt([&] { return LoadMembersFrom(path, dataSet); });
        if (!Same(fromMemory, fromFile))
            Violated("file and memory disagree");
        if (auto* table = std::get_if<MemberTable>(&fromMemory))
            CheckMembers(*table);
    }
    ::close(fd);
    return 0;
}
