#include "graph/Internal.h"
#include <dlfcn.h>

// igraph, loaded when a graph first needs it, and its glue.

namespace tolvane::graph {

namespace detail {

const IgraphLibrary& Igraph()
{
#ifdef TOLVANE_WITHOUT_IGRAPH
    // A build that cannot load libraries (the web page's) has no igraph.
    throw std::runtime_error("preferential attachment, regular and configuration-model graphs, GraphML and GML files need the graph library "
                             "igraph, which only the desktop programs load");
#endif
    static const IgraphLibrary library = [] {
        IgraphLibrary loaded;
        void* handle = dlopen(TOLVANE_IGRAPH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            loaded.problem = dlerror();
            return loaded;
        }
#define TOLVANE_LOAD(name)                                                       \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(dlsym(handle, #name)); \
    if (!loaded.name)                                                            \
        loaded.problem = std::string(TOLVANE_IGRAPH_LIBRARY) + " has no " #name;
        TOLVANE_IGRAPH_FUNCTIONS(TOLVANE_LOAD)
#undef TOLVANE_LOAD
        loaded.igraph_cattribute_table = static_cast<igraph_attribute_table_t*>(dlsym(handle, "igraph_cattribute_table"));
        if (!loaded.igraph_cattribute_table)
            loaded.problem = std::string(TOLVANE_IGRAPH_LIBRARY) + " has no igraph_cattribute_table";
        return loaded;
    }();
    if (!library.problem.empty())
        throw std::runtime_error("the graph library igraph cannot be loaded (" + library.problem + "); install libigraph3");
    return library;
}

// igraph keeps its random generator and its error handler for the whole
// process: every call into it holds this lock.
std::mutex& IgraphLock()
{
    static std::mutex lock;
    return lock;
}

// What igraph said of its last error, for the message.
std::string& IgraphReason()
{
    static std::string reason;
    return reason;
}

void PrepareIgraph()
{
    static const bool prepared = [] {
        // igraph's own handler that ignores an error also frees what the
        // failed call made; the reason is kept for the message first.
        Igraph().igraph_set_error_handler([](const char* reason, const char* file, int line, igraph_error_t error) {
            IgraphReason() = reason ? reason : "";
            Igraph().igraph_error_handler_ignore(reason, file, line, error);
        });
        Igraph().igraph_set_warning_handler(Igraph().igraph_warning_handler_ignore);
        Igraph().igraph_set_attribute_table(Igraph().igraph_cattribute_table);
        return true;
    }();
    (void)prepared;
}

Adjacency FromIgraph(const igraph_t& graph, bool directed)
{
    const auto nodes = static_cast<std::uint32_t>(Igraph().igraph_vcount(&graph));
    const igraph_integer_t edges = Igraph().igraph_ecount(&graph);
    return BuildAdjacency(nodes, directed, [&](const EdgeSink& edge) {
        for (igraph_integer_t e = 0; e < edges; ++e)
            edge(static_cast<std::uint32_t>(IGRAPH_FROM(&graph, e)), static_cast<std::uint32_t>(IGRAPH_TO(&graph, e)));
    });
}

void Check(igraph_error_t status, const char* what)
{
    if (status != IGRAPH_SUCCESS)
        throw std::runtime_error(std::string(what) + ": " + Igraph().igraph_strerror(status));
}

}

using namespace detail;

}
