#include "Realisation.h"

namespace tolvane::graph {

Realisation Realise(const NetworkPopulation& population, std::uint64_t seed)
{
    Realisation made;
    if (population.family)
        made.built = BuildFamily(*population.family, Mix(seed, 1));
    else
        made.fileGraph = &population.file->graph;
    Redraw(made, population, seed);
    return made;
}

void Redraw(Realisation& made, const NetworkPopulation& population, std::uint64_t seed)
{
    const Adjacency& graph = made.Graph();
    const std::vector<std::string>* names = population.file ? &population.file->names : nullptr;
    made.thresholds = DrawThresholds(graph.Nodes(), population.entry, population.exit, population.crowd, Mix(seed, 2));
    made.held = ChooseNodes(graph, population.seeds, Mix(seed, 3), names);
    made.start.clear();
    if (population.start)
        made.start = ChooseNodes(graph, *population.start, Mix(seed, 4), names);
    made.orderSeed = Mix(seed, 5);
}

}
