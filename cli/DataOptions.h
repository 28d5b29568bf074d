#pragma once

#include "Command.h"
#include "CommandLine.h"
#include "Format.h"
#include "Json.h"

#include "model/ReactionCurve.h"

#include <optional>
#include <string>

namespace tolvane::cli {

// The data file and the data set a command reads.
struct DataOptions {
    std::string file = "tolvane.txt";
    int dataSet = 0;
};

// --file PATH and --data-set D; returns the --file option, to ask whether
// it was given.
const CLI::Option* AddDataOptions(CommandLine& line, DataOptions& data);
// --file PATH alone, for a command that reads both data sets.
const CLI::Option* AddFileOption(CommandLine& line, DataOptions& data);

// The curve of the chosen data set, and what a JSON output says of it.
struct Loaded {
    Curve curve {};
    RunMeta meta;
};

// Reads the data set and builds its curve; warns on standard error of blank
// content after the last record. Only JSON names the file's checksum, so
// only JSON reads it. `steps` goes into the metadata (none: until settled).
// Throws the reader's errors, and an error for a data set without members.
Loaded LoadCurve(const DataOptions& data, Format format, std::optional<int> steps = 50);

// A command that reads a data file and writes in a format of its choice:
// the options and the file's name for messages, in one place.
class DataCommand : public Command {
public:
    std::string DataFileName() const override { return m_data.file; }

protected:
    DataOptions m_data;
    Format m_format = Format::Text;
};

// "tolvane-cli: warning: TEXT" on standard error.
void Warn(const std::string& text);

}
