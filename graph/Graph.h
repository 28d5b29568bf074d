#pragma once

// The graph library: families, memory, layouts and graph files. Include the
// part a file needs (graph/Families.h, graph/Memory.h, graph/Layout.h,
// graph/GraphFiles.h); this header holds them all.

#include "graph/Families.h"
#include "graph/GraphFiles.h"
#include "graph/Layout.h"
#include "graph/Memory.h"
