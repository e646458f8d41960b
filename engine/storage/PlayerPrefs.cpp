#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace {
// The key-value store in the data folder, opened on first use and kept by the running engine (last of its
// systems to go); a damaged file is moved aside and a new store made; null, with an error line, when no store
// can be had.
struct StoreSlot : EngineSystem {
    int order() const override { return -300000; }
    bool tried = false;
    std::unique_ptr<KeyValueStore> store;
};
KeyValueStore* Store() {
    StoreSlot& slot = Engine::Get().System<StoreSlot>();
    if (!slot.tried) {
        slot.tried = true;
        std::vector<std::string> notes;
        slot.store = KeyValueStore::OpenOrRecover(DataFolderOf(Engine::Get().config()), notes);
        for (const std::string& note : notes) Log::Error(note);
    }
    return slot.store.get();
}
bool Report(KeyValueStore* s, bool ok) {
    if (!ok) Log::Error(s ? s->LastError() : std::string("no key-value store is open"));
    return ok;
}
}  // namespace

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    KeyValueStore* s = Store();
    return s ? s->GetString(key, fallback) : fallback;
}
bool PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    KeyValueStore* s = Store();
    return Report(s, s && s->Set(key, value));
}
bool PlayerPrefs::HasKey(const std::string& key) {
    KeyValueStore* s = Store();
    return s && s->Has(key);
}
bool PlayerPrefs::DeleteKey(const std::string& key) {
    KeyValueStore* s = Store();
    return Report(s, s && s->Delete(key));
}
int PlayerPrefs::GetInt(const std::string& key, int fallback) {
    KeyValueStore* s = Store();
    return s ? s->GetInt(key, fallback) : fallback;
}
bool PlayerPrefs::SetInt(const std::string& key, int value) {
    KeyValueStore* s = Store();
    return Report(s, s && s->SetInt(key, value));
}
float PlayerPrefs::GetFloat(const std::string& key, float fallback) {
    KeyValueStore* s = Store();
    return s ? s->GetFloat(key, fallback) : fallback;
}
bool PlayerPrefs::SetFloat(const std::string& key, float value) {
    KeyValueStore* s = Store();
    return Report(s, s && s->SetFloat(key, value));
}

bool PlayerPrefs::CanWrite() {
    KeyValueStore* s = Store();
    return s && !s->ReadOnly();
}

}  // namespace engine
