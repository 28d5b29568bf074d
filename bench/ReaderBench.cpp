// The data file reader against a plain read of the same bytes, and its peak
// memory for a file ten times as long.
//
// The file: 1,000,000 rows of four whole numbers 0 … 120 (about 12 MB),
// written once to the temporary folder and read once before timing, so that
// every iteration reads from the page cache. The memory benchmark reads that
// file and one of 10,000,000 rows (about 120 MB) in a child process each and
// reports the child's peak resident memory.

#include "RatioReporter.h"

#include "model/MemberFile.h"
#include "model/ReactionCurve.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <map>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Rows = 1'000'000;

std::filesystem::path WriteDataFile(int rows)
{
    auto file = std::filesystem::temp_directory_path() / ("tolvane-bench-" + std::to_string(rows) + ".txt");
    std::ofstream out(file, std::ios::binary);
    std::uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % 121);
    };
    std::string line;
    for (int row = 0; row < rows; ++row) {
        line.clear();
        for (int column = 0; column < 4; ++column) {
            line += std::to_string(next());
            line += column < 3 ? ' ' : '\n';
        }
        out << line;
    }
    return file;
}

const std::filesystem::path& DataFile()
{
    static const std::filesystem::path path = WriteDataFile(Rows);
    return path;
}

// The baseline: the file's bytes into memory, and its line breaks counted.
std::size_t ReadAndCountLines(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    ::fstat(fd, &info);
    auto size = static_cast<std::size_t>(info.st_size);
    auto bytes = std::make_unique_for_overwrite<char[]>(size);
    std::size_t done = 0;
    while (done < size) {
        ssize_t count = ::read(fd, bytes.get() + done, size - done);
        if (count <= 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    ::close(fd);
    return static_cast<std::size_t>(std::count(bytes.get(), bytes.get() + done, '\n'));
}

void RawRead(benchmark::State& state)
{
    const auto& path = DataFile();
    ReadAndCountLines(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAndCountLines(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(RawRead)->Unit(benchmark::kMillisecond);

void LoadMembersAndCurve(benchmark::State& state)
{
    const auto& path = DataFile();
    ReadAndCountLines(path);
    tolvane::Curve curve {};
    for (auto _ : state) {
        auto members = tolvane::LoadMembersFrom(path, 0);
        tolvane::BuildReactionCurve(members, curve);
        benchmark::DoNotOptimize(curve.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(LoadMembersAndCurve)->Unit(benchmark::kMillisecond);

// Peak resident memory, in kilobytes, of a child that reads `path` and
// builds the curve.
double PeakMemoryOfReading(const std::filesystem::path& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        tolvane::Curve curve {};
        tolvane::BuildReactionCurve(tolvane::LoadMembersFrom(path, 0), curve);
        ::_exit(curve[100] >= 0 ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

// The same peak for 1,000,000 and 10,000,000 rows: the reader keeps counts,
// not members, so the longer file must not take more memory.
void PeakMemory(benchmark::State& state, int rows)
{
    static std::map<int, std::filesystem::path> files;
    if (!files.contains(rows))
        files[rows] = rows == Rows ? DataFile() : WriteDataFile(rows);
    double peak = 0;
    for (auto _ : state)
        peak = std::max(peak, PeakMemoryOfReading(files[rows]));
    state.counters["peak_kb"] = peak;
}
BENCHMARK_CAPTURE(PeakMemory, Rows1M, Rows)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemory, Rows10M, 10 * Rows)->Iterations(3)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return tolvane::bench::RunWithRatios(argc, argv, { { "LoadMembersAndCurve", "RawRead" }, { "PeakMemory/Rows10M", "PeakMemory/Rows1M" } });
}
