/*
 * Runs the import of a text map from file to template and sums up the result in one line. LoadFile
 * only fetches the text and hands it to Load, where reader, checker and writer work in turn on the
 * same map_. A failed read or check ends the import before template_ is built. ReportLine mixes
 * counts from the template with values from map_, so it belongs after a successful Load.
 */
#include "tools/level-import/LevelMapImporter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/level-import/LevelMapChecker.h"
#include "tools/level-import/LevelMapLegend.h"
#include "tools/level-import/LevelMapReader.h"
#include "tools/level-import/LevelTemplateWriter.h"
#include "tools/level-import/TemplateFormatter.h"

namespace Tamblewick {

bool LevelMapImporter::LoadFile(const std::filesystem::path& path) {
    // Binary mode passes line ends on just as they stand in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *this = LevelMapImporter();
        map_.file = path.generic_string();
        map_.error = map_.file + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    // For an empty file this sets the fail bit on text, but str() still gives an empty string and
    // Load deals with it.
    text << in.rdbuf();
    return Load(text.str(), path.generic_string());
}

bool LevelMapImporter::Load(std::string_view text, const std::string& file) {
    *this = LevelMapImporter();
    map_.file = file;
    // The checker holds a reference to map_, so it can be made before the reader fills it.
    LevelMapChecker checker(map_);
    // The order matters: Check runs only on a map that was read in full, and CheckPlay needs the
    // slopes that Check records.
    if (!LevelMapReader(map_).Read(text) || !checker.Check()) return false;
    checker.CheckPlay();
    template_ = LevelTemplateWriter(map_).Build();
    return true;
}

int LevelMapImporter::GroupCount(const std::string& group) const {
    return LevelTemplateWriter::GroupCount(template_, group);
}

std::string LevelMapImporter::ReportLine() const {
    // low is a part of inner, not a group beside it: 5 inner walls, 2 of them below wallHeight,
    // print as 5 (low 2). Slopes, platforms and outer walls are sorted out first, so they do not
    // reach the height test.
    int inner = 0, low = 0, outer = 0, slopes = 0, floors = 0, platforms = 0, seekers = 0;
    for (const Json& child : template_["children"]) {
        const std::string group = child.value("name", std::string());
        if (group == "WallObjs")
            for (const Json& w : child["children"]) {
                if (w["name"] == "Slope") ++slopes;
                else if (w["name"] == "Platform") ++platforms;
                else if (w["layer"] == MapLegend::kLayerOutWall) ++outer;
                else if (w["scale"][1].get<double>() < map_.wallHeight) ++low, ++inner;
                else ++inner;
            }
        if (group == "FloorObjs") floors += static_cast<int>(child["children"].size());
        if (group == "PeopleObjs")
            for (const Json& p : child["children"]) seekers += p["name"] == "Seeker";
    }
    // snprintf cuts off what does not fit, so a very long map name shortens the line's end.
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%-14s %3dx%-3d cells %5.1fx%-5.1f wu  people %2d (S %d)  gold %2d  bricks %d  spots %d  pools %d  "
                  "keys %d  acc %d  inv %d  through %d  teleports %d  doors %d  scans %d  inner walls %2d (low %2d)  "
                  "outer %2d  floors %2d  platforms %d  slopes %d  walkable %d/%d",
                  map_.name.c_str(), map_.cols, map_.rows, map_.cols * map_.cell, map_.rows * map_.cell,
                  GroupCount("PeopleObjs"), seekers, GroupCount("GoldObjs"), GroupCount("GoldBrickObjs"),
                  GroupCount("WaterSpotObjs"), GroupCount("WaterPoolObjs"), GroupCount("KeyObjs"),
                  GroupCount("AccObjs"), GroupCount("InvisibleObjs"), GroupCount("ThroughObjs"),
                  GroupCount("TeleportObjs"), GroupCount("DoorObjs"), GroupCount("ScanPoints"), inner, low, outer,
                  floors, platforms, slopes, map_.reachable, map_.walkable);
    return buf;
}

std::string LevelMapImporter::Format(const Json& node) { return TemplateFormatter::Format(node); }

}  // namespace Tamblewick
