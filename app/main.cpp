// Tamblewick: command line, then the engine's main loop with the game's start-up scene.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "game/flow/GameStartup.h"

int main(int argc, char** argv) {
    Tamblewick::CommandLine cl;
    cl.config.assetDir = TAMBLEWICK_ASSET_DIR;
    cl.config.appName = "Tamblewick";
    cl.config.dataFolderName = "tamblewick";
    if (const char* font = std::getenv("TAMBLEWICK_FONT"); font && *font) cl.config.fontPath = font;
    if (auto exit = Tamblewick::ParseCommandLine(argc, argv, cl)) {
        std::fputs(exit->message.c_str(), exit->status == 0 ? stdout : stderr);
        if (exit->status != 0) std::fputc('\n', stderr);
        return exit->status;
    }
    if (!cl.options.headless) {
        std::string why;
        if (!engine::DisplayAvailable(&why)) {
            std::fprintf(stderr, "tamblewick: %s; run with --headless to play without a window\n", why.c_str());
            return 1;
        }
    }
    return engine::Application::Run(cl.config, cl.options,
                                    [&] { return cl.options.demo || Tamblewick::GameStartup::Start(cl.game); });
}
