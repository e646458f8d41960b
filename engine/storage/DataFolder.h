#pragma once

#include <string>

namespace engine {

// The folder where the game keeps what it saves (the key-value store lives in it).
// `$XDG_DATA_HOME/tamblewick` when that variable holds an absolute path, else
// `$HOME/.local/share/tamblewick`, else `./tamblewick-data` (no home at all, e.g. a
// bare service account). Empty or relative values count as unset, following the XDG base-directory rules.
// In a browser: `tamblewick` in the folder mirrored to the browser's storage (BrowserStorage); without that
// storage EnsureFolder refuses it, so nothing pretends to be saved.
// The folder is not created here: see EnsureFolder. `--data-dir` overrides this in app/.
std::string DefaultDataFolder();

// Makes sure `folder` exists as a directory, creating missing parents too.
// Returns true if it exists afterwards; otherwise false, and `error` (when not null)
// names the folder and the reason ("... exists and is not a folder", the OS message).
bool EnsureFolder(const std::string& folder, std::string* error);

}  // namespace engine
