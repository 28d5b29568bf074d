/*
 * Builds the JSON outputs: a run's metadata goes first, the command's body follows, and the whole
 * is dumped as one line.
 */
#include "Json.h"

#include <cmath>

namespace tolvane::cli {

std::string JsonDump(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Number(double value)
{
    // 29.0 becomes 29 and 0.5 stays; NaN and the infinities fail this test, so they never reach
    // the integer cast.
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0)
        return static_cast<std::int64_t>(value);
    return value;
}

Json MetaJson(const RunMeta& meta)
{
    Json json { { "program", "tolvane-cli" }, { "version", TOLVANE_VERSION }, { "file", meta.file }, { "sha256", meta.sha256 },
        { "data_set", meta.dataSet }, { "members", meta.members }, { "rows", meta.rows } };
    if (!meta.seeds.empty())
        json["seeds"] = meta.seeds;
    if (meta.steps)
        json["steps"] = *meta.steps;
    else
        json["steps"] = "until settled";
    return json;
}

std::string JsonDocument(const RunMeta& meta, const Json& body)
{
    // The ordered type keeps meta first; a body member also called meta would replace it.
    Json document { { "meta", MetaJson(meta) } };
    for (const auto& [key, value] : body.items())
        document[key] = value;
    return JsonDump(document) + '\n';
}

}
