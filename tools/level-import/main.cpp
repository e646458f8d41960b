// level-import: turns text level maps into level templates.
//
//   level-import [--report] MAPS_DIR|MAP.txt [OUT_DIR]
//
// Reads every *.txt of MAPS_DIR (or the one map) and writes OUT_DIR/<name>.json
// for each. --report prints one line of sizes and counts per map (OUT_DIR is
// then optional). Map format: assets/Tamblewick/LevelMaps/FORMAT.md.
//
// A bad map gives one error line "FILE:LINE:COLUMN: problem" and no output;
// the other maps are still done. Warnings (playability) go to stderr too.
// Exit 0 when every map imported, 1 when one did not, 2 on bad arguments.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/level-import/LevelMapImporter.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: level-import [--report] MAPS_DIR|MAP.txt [OUT_DIR]\n");
    return 2;
}

bool WriteFile(const fs::path& path, const std::string& text) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    bool report = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--report") report = true;
        else if (a == "--help" || a == "-h") return Usage(), 0;
        else if (a.size() > 1 && a[0] == '-') return Usage();
        else args.push_back(a);
    }
    if (args.empty() || args.size() > 2 || (!report && args.size() != 2)) return Usage();

    std::error_code ec;
    std::vector<fs::path> maps;
    const fs::path in = args[0];
    if (fs::is_directory(in, ec)) {
        for (const auto& entry : fs::directory_iterator(in, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".txt") maps.push_back(entry.path());
        std::sort(maps.begin(), maps.end());
        if (maps.empty()) {
            std::fprintf(stderr, "%s: no .txt maps in this folder\n", in.generic_string().c_str());
            return 1;
        }
    } else if (fs::is_regular_file(in, ec)) {
        maps.push_back(in);
    } else {
        std::fprintf(stderr, "%s: no such file or folder\n", in.generic_string().c_str());
        return 1;
    }
    fs::path outDir;
    if (args.size() == 2) {
        outDir = args[1];
        fs::create_directories(outDir, ec);
        if (!fs::is_directory(outDir, ec)) {
            std::fprintf(stderr, "%s: cannot create the output folder\n", outDir.generic_string().c_str());
            return 1;
        }
    }

    int failed = 0;
    for (const fs::path& map : maps) {
        Tamblewick::LevelMapImporter importer;
        if (!importer.LoadFile(map)) {
            std::fprintf(stderr, "%s\n", importer.Error().c_str());
            ++failed;
            continue;
        }
        for (const std::string& w : importer.Warnings()) std::fprintf(stderr, "%s\n", w.c_str());
        if (!outDir.empty()) {
            const fs::path out = outDir / (importer.Name() + ".json");
            if (!WriteFile(out, Tamblewick::LevelMapImporter::Format(importer.Template()))) {
                std::fprintf(stderr, "%s: cannot be written\n", out.generic_string().c_str());
                ++failed;
                continue;
            }
        }
        if (report) std::printf("%s\n", importer.ReportLine().c_str());
    }
    return failed ? 1 : 0;
}
