// A grid map file (and the same text as a scenario file) through the readers.
#include <cstdint>
#include <vector>

#include "engine/nav/GridGraph.h"
#include "engine/nav/GridMapFile.h"
#include "fuzz/FuzzSupport.h"

// Parses the input as a map, checks that an accepted map has width × height cells, and builds a
// graph from it when it is small. The scenario reader then gets the same text, whether or not the
// map was accepted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    engine::GridMap map;
    std::string error;
    if (engine::GridMapFile::ParseMap(text, "fuzz.map", map, error)) {
        if (map.passable.size() != static_cast<size_t>(map.width) * static_cast<size_t>(map.height))
            fuzz::Finding("a map's cells do not match its size");
        // Multiplies in long long so the size test itself cannot overflow.
        if (map.width * static_cast<long long>(map.height) <= 4096) {
            engine::GridGraph graph;
            engine::GridMapFile::FillGraph(map, graph);
        }
    }
    std::vector<engine::GridScenarioProblem> problems;
    engine::GridMapFile::ParseScenario(text, "fuzz.scen", problems, error);
    return 0;
}
