/*
 * Builds the command-line pieces that plan options share: a check for distribution texts and the
 * --crowd option.
 */
#include "PlanOptions.h"

#include <memory>

namespace tolvane::cli {

CLI::Validator DistributionText(bool exit)
{
    return Requiring(DistributionWords(exit), [exit](const std::string& text) { return ParseDistribution(text, exit).has_value(); });
}

void AddCrowd(CommandLine& line, Crowd& crowd, Crowd byDefault, bool* given)
{
    // The callback below runs after this function has returned, so it shares ownership of the
    // text. `crowd` and `given` are held by reference and pointer and must outlive the parsing.
    auto text = std::make_shared<std::string>();
    const char* named = byDefault == Crowd::Random ? "random" : "quantile";
    line.Add("--crowd", *text, "quantile|random", std::string("the expected crowd or a random one (default ") + named + ")")
        ->check(OneOf({ "quantile", "random" }));
    crowd = byDefault;
    line.AfterParsing([text, &crowd, given] {
        // Empty text means the option was not given, and the default set above stands.
        if (!text->empty())
            crowd = *text == "random" ? Crowd::Random : Crowd::Quantile;
        if (given)
            *given = !text->empty();
    });
}

}
