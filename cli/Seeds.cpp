/*
 * Holds the seed options the commands share: a given seed is parsed once the command line is read,
 * the clock stands in when there is none, and the seeds taken are told on request.
 */
#include "Seeds.h"

#include "platform/core/Clock.h"

#include <cstdio>
#include <memory>
#include <string>

namespace tolvane::cli {

void AddSeed(CommandLine& line, SeedOptions& seeds)
{
    // Shared with the callback, because the parser fills the text after this function has
    // returned.
    auto text = std::make_shared<std::string>();
    line.Add("--seed", *text, "N", "the generator's seed, 0 … 4294967295 (default: from the clock)")
        ->check(Requiring("a whole number 0 … 4294967295", [](const std::string& given) { return ParseSeed(given).has_value(); }));
    line.AfterParsing([text, &seeds] {
        if (!text->empty())
            seeds.seed = *ParseSeed(*text);
    });
}

void AddVerbose(CommandLine& line, SeedOptions& seeds)
{
    line.Flag("--verbose", seeds.verbose, "tell the seeds (and for a network the memory it takes at the peak) on standard error");
}

std::uint32_t FirstSeed(const SeedOptions& seeds)
{
    // Without --seed each call asks the clock again.
    return seeds.seed ? *seeds.seed : ClockSeed();
}

void TellSeeds(const SeedOptions& seeds, const std::vector<std::uint32_t>& taken)
{
    if (!seeds.verbose || taken.empty())
        return;
    std::string text = taken.size() == 1 ? "seed" : "seeds";
    // Seeds 7 and 8 give "seeds 7,8".
    for (std::size_t i = 0; i < taken.size(); ++i) {
        text += i == 0 ? ' ' : ',';
        text += std::to_string(taken[i]);
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

}
