// The data file reader against a plain read of the same bytes.
//
// The file: 1,000,000 rows of four whole numbers 0 … 120 (about 12 MB),
// written once to the temporary folder and read once before timing, so that
// every iteration reads from the page cache.

#include "RatioReporter.h"

#include "model/MemberFile.h"
#include "model/ReactionCurve.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Rows = 1'000'000;

const std::filesystem::path& DataFile()
{
    static const std::filesystem::path path = [] {
        auto file = std::filesystem::temp_directory_path() / "tolvane-bench-1m.txt";
        std::string text;
        text.reserve(static_cast<std::size_t>(Rows) * 14);
        std::uint64_t state = 12345;
        auto next = [&] {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<int>((state >> 33) % 121);
        };
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < 4; ++column) {
                text += std::to_string(next());
                text += column < 3 ? ' ' : '\n';
            }
        }
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }();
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

}

int main(int argc, char** argv)
{
    return tolvane::bench::RunWithRatios(argc, argv, { { "LoadMembersAndCurve", "RawRead" } });
}
