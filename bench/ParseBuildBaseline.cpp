// The least a graph reader must do, as fast as the machine allows: the
// baseline of the first reading's goals (graph_file_bench's ParseBuild).
//
//   parse-build-baseline FILE
//
// Maps FILE (an edge list of numeric ids, "A B" a line), parses its pairs on
// every core (the file cut at line breaks into a share a core), and builds
// the adjacency the companion builds: nodes 0 … the largest id, each tie in
// both nodes' lists, every list sorted with self-loops and repeated ties
// dropped. No names, no numbering in first-appearance order, no checks of
// the file beyond what parsing needs. Prints the nodes, the ties and the
// bytes of the adjacency.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

template <typename Work>
void OnEveryCore(unsigned threads, Work work)
{
    std::vector<std::thread> running;
    for (unsigned t = 0; t < threads; ++t)
        running.emplace_back(work, t);
    for (std::thread& thread : running)
        thread.join();
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: parse-build-baseline FILE\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size == 0) {
        std::perror(argv[1]);
        return 1;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapped == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    const char* const text = static_cast<const char*>(mapped);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());

    // Parse: a share of the lines a thread, the pairs kept where parsed.
    std::vector<std::vector<std::uint32_t>> pairs(threads);
    std::vector<std::uint32_t> largest(threads, 0);
    OnEveryCore(threads, [&](unsigned t) {
        const char* at = text + size * t / threads;
        const char* end = text + size * (t + 1) / threads;
        if (t > 0)
            while (at < end && at[-1] != '\n')
                ++at;
        while (end < text + size && end[-1] != '\n')
            ++end;
        std::vector<std::uint32_t>& mine = pairs[t];
        mine.reserve(static_cast<std::size_t>(end - at) / 6);
        std::uint32_t high = 0;
        while (at < end) {
            std::uint32_t a = 0, b = 0;
            auto first = std::from_chars(at, end, a);
            const char* next = first.ptr;
            while (next < end && (*next == ' ' || *next == '\t'))
                ++next;
            auto second = std::from_chars(next, end, b);
            at = second.ptr;
            while (at < end && *at != '\n')
                ++at;
            ++at;
            if (first.ec != std::errc() || second.ec != std::errc())
                continue;
            mine.push_back(a);
            mine.push_back(b);
            high = std::max({ high, a, b });
        }
        largest[t] = high;
    });
    const std::uint32_t nodes = *std::max_element(largest.begin(), largest.end()) + 1;

    // Count, place, then sort and thin each list: the adjacency.
    std::vector<std::atomic<std::uint32_t>> degree(nodes);
    OnEveryCore(threads, [&](unsigned t) {
        for (std::size_t i = 0; i < pairs[t].size(); i += 2) {
            degree[pairs[t][i]].fetch_add(1, std::memory_order_relaxed);
            degree[pairs[t][i + 1]].fetch_add(1, std::memory_order_relaxed);
        }
    });
    std::vector<std::uint64_t> offsets(nodes + 1, 0);
    for (std::uint32_t v = 0; v < nodes; ++v)
        offsets[v + 1] = offsets[v] + degree[v].load(std::memory_order_relaxed);
    std::vector<std::atomic<std::uint64_t>> cursor(nodes);
    for (std::uint32_t v = 0; v < nodes; ++v)
        cursor[v].store(offsets[v], std::memory_order_relaxed);
    std::vector<std::uint32_t> ends(offsets[nodes]);
    OnEveryCore(threads, [&](unsigned t) {
        for (std::size_t i = 0; i < pairs[t].size(); i += 2) {
            const std::uint32_t a = pairs[t][i], b = pairs[t][i + 1];
            ends[cursor[a].fetch_add(1, std::memory_order_relaxed)] = b;
            ends[cursor[b].fetch_add(1, std::memory_order_relaxed)] = a;
        }
        std::vector<std::uint32_t>().swap(pairs[t]);
    });
    std::vector<std::uint32_t> kept(nodes);
    OnEveryCore(threads, [&](unsigned t) {
        for (std::uint32_t v = t; v < nodes; v += threads) {
            std::uint32_t* first = ends.data() + offsets[v];
            std::uint32_t* last = ends.data() + offsets[v + 1];
            std::sort(first, last);
            std::uint32_t* out = std::unique(first, last);
            out = std::remove(first, out, v);
            kept[v] = static_cast<std::uint32_t>(out - first);
        }
    });
    // The lists closed up, in place, into the final array.
    std::uint64_t filled = 0;
    for (std::uint32_t v = 0; v < nodes; ++v) {
        std::copy_n(ends.begin() + static_cast<std::ptrdiff_t>(offsets[v]), kept[v], ends.begin() + static_cast<std::ptrdiff_t>(filled));
        offsets[v] = filled;
        filled += kept[v];
    }
    offsets[nodes] = filled;
    ends.resize(filled);
    ends.shrink_to_fit();
    std::printf("%u nodes, %llu ties, %llu bytes\n", nodes, static_cast<unsigned long long>(filled / 2),
        static_cast<unsigned long long>(offsets.size() * sizeof(std::uint64_t) + ends.size() * sizeof(std::uint32_t)));
    ::munmap(mapped, size);
    ::close(fd);
    return 0;
}
