// tolvane-cli curve: the reaction curve of a data set.

#include "commands/Commands.h"

#include "DataOptions.h"
#include "Output.h"

namespace tolvane::cli::commands {

namespace {

class CurveCommand : public DataCommand {
public:
    explicit CurveCommand(CommandLine& line)
    {
        AddDataOptions(line, m_data);
        AddFormat(line, m_format);
    }

    void Run() override
    {
        const Loaded loaded = LoadCurve(m_data, m_format);
        if (m_format == Format::Json) {
            Json curve = Json::array();
            // The JSON array carries no levels: a value's position is its level, so the order must
            // be kept and no value may be left out.
            for (double value : loaded.curve)
                curve.push_back(Number(value));
            Print(JsonDocument(loaded.meta, Json { { "curve", curve } }));
            return;
        }
        // Text and CSV share this path. The format decides only the start of the table and the
        // separator, so a row is written the same way in both.
        std::string text = TableStart(m_format, "level,value");
        // The index is the level itself: loaded.curve[50] is the percentage taking part at level
        // 50. The bound is the curve's own size, not a fixed 101.
        for (std::size_t level = 0; level < loaded.curve.size(); ++level)
            text += std::to_string(level) + FieldSeparator(m_format) + Decimal(loaded.curve[level]) + '\n';
        Print(text);
    }
};

}

const CommandInfo curve {
    "curve",
    "the reaction curve: the share taking part at each level 0 … 100",
    "The reaction curve: for each level 0 … 100, the percentage of members taking part.\n"
    "Text is 101 lines LEVEL<TAB>VALUE, each value in the shortest form that reads back exactly.",
    "tolvane-cli curve --file examples/tolvane.txt --data-set 服装",
    Define<CurveCommand>,
};

}
