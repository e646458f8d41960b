#pragma once
// Shared set-up of the fuzz targets: one quiet headless engine per process.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fuzz {

// A fresh folder in memory when the system has one (saves are synced writes).
inline std::string ScratchFolder(const char* name) {
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + name + "-XXXXXX";
    if (FILE* probe = std::fopen("/dev/shm/.tamblewick-fuzz-probe", "w")) {
        std::fclose(probe);
        std::remove("/dev/shm/.tamblewick-fuzz-probe");
        pattern = std::string("/dev/shm/") + name + "-XXXXXX";
    }
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// The engine every input of this process runs in; content from `assetDir` (the shipped content unless given).
inline engine::Engine& Engine(const std::string& assetDir = TAMBLEWICK_ASSET_DIR) {
    static engine::Engine* engine = [&] {
        engine::Log::SetEchoToStderr(std::getenv("FUZZ_LOG") != nullptr);
        engine::EngineConfig config;
        config.assetDir = assetDir;
        config.dataDir = ScratchFolder("tamblewick-fuzz-data");
        config.headless = true;
        config.seed = 1;
        return new engine::Engine(config);
    }();
    return *engine;
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A finding that is not a crash: print why and stop, so libFuzzer keeps the input.
[[noreturn]] inline void Finding(const std::string& why) {
    std::fprintf(stderr, "finding: %s\n", why.c_str());
    std::abort();
}

}  // namespace fuzz
