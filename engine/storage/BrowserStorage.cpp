/*
 * Connects the engine to the page's persistent storage through inline JavaScript under Emscripten;
 * other builds get an empty folder name, storage reported as available and a flush that does
 * nothing.
 */
#include "engine/storage/BrowserStorage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)

// The page's script (web/pre.js) mounts the folder and records whether loading it worked.
std::string BrowserStorage::Folder() { return "/persistent"; }

bool BrowserStorage::Available(std::string* why) {
    // A storage object the page never set gives 0, just like one whose ok is false.
    const bool ok = EM_ASM_INT({ return Module.tamblewickStorage && Module.tamblewickStorage.ok ? 1 : 0; }) != 0;
    if (!ok && why) *why = "the browser's storage is unavailable (private mode or storage blocked)";
    return ok;
}

void BrowserStorage::Flush() {
    EM_ASM({
        if (Module.tamblewickStorage) Module.tamblewickStorage.flush();
    });
}

#else

std::string BrowserStorage::Folder() { return {}; }
bool BrowserStorage::Available(std::string*) { return true; }
void BrowserStorage::Flush() {}

#endif

}  // namespace engine
