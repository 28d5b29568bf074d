// The page's model functions built natively: the baseline the WebAssembly
// build is measured against (bench/web_bench.cjs runs both in one run).
//
//   web_api_bench DATA_FILE REPEATS
// prints {"analyse_ms": …, "cascade_ms": …}, each the median of REPEATS.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
// The text returned belongs to the caller, who gives it back through tolvane_free, as Expect does.
char* tolvane_analyse(const char* dataText, int dataSet);
char* tolvane_cascade(const char* request);
void tolvane_free(char* text);
}

namespace {

// Needs at least one repeat, since the middle entry is read unchecked. For an even number it takes
// the upper of the two middle times: of 4, the third smallest.
template <typename Work>
double MedianMilliseconds(int repeats, Work&& work)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Ends the program on a missing answer or one that contains an "error" key, so no times are
// printed for work that failed. Its search and the release of the text fall inside the timed work.
void Expect(char* answer)
{
    const bool failed = !answer || std::string(answer).find("\"error\"") != std::string::npos;
    if (failed) {
        std::fprintf(stderr, "web_api_bench: %s\n", answer ? answer : "no answer");
        std::exit(1);
    }
    tolvane_free(answer);
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_api_bench DATA_FILE REPEATS\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string data { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    // Text that is no number reads as 0 and is raised to 1, which MedianMilliseconds needs.
    const int repeats = std::max(1, std::atoi(argv[2]));
    const double analyse = MedianMilliseconds(repeats, [&] { Expect(tolvane_analyse(data.c_str(), 0)); });
    const double cascade = MedianMilliseconds(repeats, [&] {
        // The request is fixed, seed included, so each repeat asks for the same cascade.
        Expect(tolvane_cascade(R"({"graph": "er:100000,4", "entry": "const:12", "seeds": "count:10", "seed": 1})"));
    });
    std::printf("{\"analyse_ms\": %.3f, \"cascade_ms\": %.3f}\n", analyse, cascade);
}
