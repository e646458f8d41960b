#pragma once

#include <string>

namespace engine {

// The folder where the application `appFolder` (EngineConfig::dataFolderName) keeps what it saves (the
// key-value store lives in it). `$XDG_DATA_HOME/<appFolder>` when that variable holds an absolute path, else
// `$HOME/.local/share/<appFolder>`, else `./<appFolder>-data` (no home at all, e.g. a bare service account).
// Empty or relative values count as unset, following the XDG base-directory rules.
// In a browser: <appFolder> in the folder mirrored to the browser's storage (BrowserStorage); without that
// storage EnsureFolder refuses it, so nothing pretends to be saved.
// The folder is not created here: see EnsureFolder. `--data-dir` overrides this in app/.
std::string DefaultDataFolder(const std::string& appFolder);

// The running configuration's data folder: its dataDir, else the default one for its dataFolderName.
std::string DataFolderOf(const struct EngineConfig& config);

// Makes sure `folder` exists as a directory, creating missing parents too.
// Returns true if it exists afterwards; otherwise false, and `error` (when not null)
// names the folder and the reason ("... exists and is not a folder", the OS message).
bool EnsureFolder(const std::string& folder, std::string* error);

}  // namespace engine
