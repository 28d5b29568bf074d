#pragma once

// reproduce's report of its results, whole or merged from the shards a
// Slurm array's tasks wrote (`reproduce … --shard K/N --format json`).

#include "Format.h"
#include "Json.h"

#include <string>
#include <vector>

namespace tolvane::cli::commands {

// Whether a shard's meta is reproduce's (and not a scan's).
bool IsReproduceShard(const Json& meta);

// The results of reproduce's shards, each of 0 … N − 1 given once and
// checked alike by the caller (`shards[k]` the meta and rows of shard k),
// computed as when run whole and printed in `format` (text or json), their
// figures drawn into `plot` when given. Throws, naming the file, on a
// shard that is not of the others' command or lacks a part.
void MergeReproduction(const std::vector<std::pair<std::string, const Json*>>& metas, const std::vector<const Json*>& rows, Format format,
    const std::string& plot);

}
