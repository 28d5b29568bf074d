#pragma once

#include "graph/GraphFiles.h"

#include <string>

namespace tolvane::graph {

// A graph file's cache: what a reading made (the adjacency, the nodes'
// names, what was dropped and noted), kept beside the file, only where the
// user asks for it, as "FILE.tolvane-cache", and read instead of the file
// the next time while the file is unchanged. It takes about the graph's
// memory on disk: 8 bytes a node and 4 an edge end for the adjacency, the
// names' bytes and 8 a node for the names.
std::string GraphCachePath(const std::string& path);

// Reads the graph file as ReadGraphFile does, through its cache. The cache
// is read instead of the file when it belongs to the file as it is now (its
// size, modification time, inode and the bytes at its start and end), was
// made with the same `directed` and `format`, its checksum holds and what it
// holds is a graph (every id below the node count, the lists in order);
// otherwise the file is read and the cache written beside it anew. A note
// says which. A cache that cannot be written (a read-only folder, a folder
// at its name) is said in a note and the graph is read all the same; a file
// at the cache's name that is no cache is left as it is.
GraphFile ReadGraphFileCached(const std::string& path, bool directed, const ReadControl& control = {}, GraphFormat format = GraphFormat::Detect);

}
