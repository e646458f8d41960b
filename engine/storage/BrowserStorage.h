#pragma once
#include <string>

namespace engine {

// In a browser the data folder is a mirror of the page's persistent storage (IndexedDB), loaded before
// main and written back only when asked. Elsewhere every call here is a no-op on the ordinary file system.
class BrowserStorage {
public:
    // Folder mirrored to persistent storage; empty outside a browser.
    static std::string Folder();
    // False when the page could not load its persistent storage (private mode, storage blocked); `why` says so.
    static bool Available(std::string* why);
    // Writes the mirror back to persistent storage (asynchronously; writes asked for meanwhile follow it).
    static void Flush();
};

}  // namespace engine
