#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Writes the graph-tool files the readers' tests read, with Debian's
# graph-tool (python3-graph-tool): each graph as graph-tool saves it, and
# its ties as graph-tool lists them (one "u v" a line, vertex numbers), for
# the test to compare with what the reader builds.
#
#   cd tests/graph/graphs && /usr/bin/python3 make_gt.py EXAMPLES_FOLDER
import subprocess
import sys

import graph_tool.all as gt
import numpy


def ties(graph, name):
    with open(name, "w") as out:
        for u, v in graph.get_edges():
            out.write(f"{u} {v}\n")


# Zachary's karate club from the examples (members 1 … 34 become vertices
# 0 … 33), with a name and a threshold for every member and a weight for
# every tie, as a catalogue's file carries them.
examples = sys.argv[1]
pairs = [tuple(int(x) - 1 for x in line.split()) for line in open(f"{examples}/graphs/karate.txt") if line.strip() and not line.startswith(("#", "%"))]
club = gt.Graph(directed=False)
club.add_vertex(34)
club.add_edge_list(pairs)
name = club.new_vertex_property("string")
for v in club.vertices():
    name[v] = f"member {int(v) + 1}"
club.vp["name"] = name
threshold = club.new_vertex_property("double")
threshold.a = numpy.linspace(10, 43, 34)
club.vp["threshold"] = threshold
weight = club.new_edge_property("int")
weight.a = numpy.arange(club.num_edges())
club.ep["weight"] = weight
club.gp["description"] = club.new_graph_property("string", "Zachary's karate club")
club.save("karate.gt")
club.save("karate-gt.graphml")
club.save("karate.gt.gz")
ties(club, "karate-gt.ties")
subprocess.run(["zstd", "-q", "-f", "-19", "karate.gt", "-o", "karate.gt.zst"], check=True)

# Directed, and wide enough for two-byte vertex numbers.
gt.seed_rng(1)
numpy.random.seed(1)
arcs = gt.random_graph(300, lambda: (numpy.random.poisson(2), numpy.random.poisson(2)), directed=True, model="erdos")
arcs.save("arcs.gt")
ties(arcs, "arcs-gt.ties")

# 70,000 vertices (four-byte vertex numbers), a few ties between far ones.
wide = gt.Graph(directed=False)
wide.add_vertex(70000)
wide.add_edge_list([(0, 69999), (69999, 35000), (12345, 54321), (1, 2)])
wide.save("wide.gt")
ties(wide, "wide-gt.ties")
subprocess.run(["zstd", "-q", "-f", "-19", "--rm", "wide.gt", "-o", "wide.gt.zst"], check=True)
