/*
 * Adds an option whose word becomes a Format only after parsing, so that an absent option leaves
 * the caller's value as it was.
 */
#include "Format.h"

#include <memory>

namespace tolvane::cli {

void AddFormat(CommandLine& line, Format& format, const std::vector<std::string>& words)
{
    // The callback holds this string too, so it outlives AddFormat; `format` is only referenced
    // and must last until parsing ends.
    auto text = std::make_shared<std::string>();
    std::string shown, described;
    for (std::size_t i = 0; i < words.size(); ++i)
        shown += (i == 0 ? "" : "|") + words[i];
    if (words.size() == 2)
        described = "text (the default) or one json document";
    else
        described = "text (the default), csv with a header line, or one json document";
    line.Add("--format", *text, shown, described)->check(OneOf(words));
    line.AfterParsing([text, &format] {
        if (!text->empty())
            format = *text == "csv" ? Format::Csv : *text == "json" ? Format::Json
                                                                    : Format::Text;
    });
}

}
