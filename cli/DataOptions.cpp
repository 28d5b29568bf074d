/*
 * Turns the data options into a curve. The options are declared with checks on their texts, a step
 * after parsing makes the data set's text a number, and LoadCurve then reads the members, refuses
 * an empty set and builds the curve with its metadata. The DataOptions are written through
 * references, so they must stay in place until parsing is over.
 */
#include "DataOptions.h"

#include "Checksum.h"
#include "Messages.h"

#include "graph/GraphFiles.h"
#include "model/Errors.h"
#include "model/MemberFile.h"
#include "platform/core/FileOutput.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tolvane::cli {

const CLI::Option* AddFileOption(CommandLine& line, DataOptions& data)
{
    return line.Add("--file", data.file, "PATH", "the data file (default: tolvane.txt in the current folder)")->check(PathName());
}

const CLI::Option* AddDataOptions(CommandLine& line, DataOptions& data)
{
    const CLI::Option* file = AddFileOption(line, data);
    // CLI11 writes into this string during parsing, after this function has returned; the step's
    // copy of the pointer keeps it alive until then.
    auto text = std::make_shared<std::string>();
    line.Add("--data-set", *text, "D", "0, ＴＶ or TV (columns 1 and 2); 1, 服装 or fashion (columns 3 and 4)")
        ->check(Requiring("0, ＴＶ or TV, or 1, 服装 or fashion", [](const std::string& given) { return ParseDataSet(given).has_value(); }));
    line.AfterParsing([text, &data] {
        // Empty means not given, and the default stays. The result is used untested because the
        // option's check has already accepted the text through the same function.
        if (!text->empty())
            data.dataSet = *ParseDataSet(*text);
    });
    return file;
}

void Warn(const std::string& text)
{
    std::fprintf(stderr, "tolvane-cli: warning: %s\n", Printable(text).c_str());
}

// The members, or, where the first line holds no number because the file
// is compressed, a message that says so rather than quoting its bytes.
MemberTable Members(const DataOptions& data, Format format, Sha256& checksum)
{
    try {
        // For JSON the checksum is fed from the reader's own bytes, so the file need not be read
        // again for it.
        return format == Format::Json ? LoadMembersFrom(data.file, data.dataSet, [&](std::string_view bytes) { checksum.Add(bytes); })
                                      : LoadMembersFrom(data.file, data.dataSet);
    } catch (const NumberFormatError& error) {
        if (error.Line() == 1 && graph::IsCompressedFile(data.file))
            throw std::runtime_error(data.file
                + (JapaneseLocale() ? ": ファイルは圧縮されています。データファイルはテキストです：先に展開してください" : ": the file is compressed; a data file is plain text: decompress it first"));
        throw;
    }
}

Loaded LoadCurve(const DataOptions& data, Format format, std::optional<int> steps)
{
    Sha256 checksum;
    const MemberTable members = Members(data, format, checksum);
    if (members.BlankRecordLine)
        Warn("line " + std::to_string(*members.BlankRecordLine)
            + " holds only blanks after the last record; the reading rules count it as a member who always takes part");
    // The curve is a share of the members: with none, there is nothing to share.
    if (members.MemberCount() == 0)
        throw NoMembersError(data.dataSet);
    Loaded loaded;
    BuildReactionCurve(members, loaded.curve);
    // Hex ends the feeding, so it has to come after Members has read the file.
    loaded.meta = RunMeta { data.file, format == Format::Json ? checksum.Hex() : std::string(), data.dataSet, members.MemberCount(), members.RowCount, {}, steps };
    return loaded;
}

}
