/*
 * Holds preferences in memory and mirrors each change to the page's Module.webSaves object. Open
 * copies the loaded records into m_values, and from then on reads are answered from memory alone.
 * A setter changes memory first and then, if m_persistent is set, passes the same change to the
 * page. Save looks at the page's failed flag and, when it is raised, sends the whole map again
 * through RewriteAll. Without a database the page is never written to, and m_changedInMemory alone
 * decides what Save and HasUnsavedChanges report.
 */
#include "engine/backend/web/IndexedDbPrefsStore.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <variant>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Kinds as the loader stores them.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// clang-format off
EM_JS(int, petpen_saves_available, (), {
    return Module.webSaves && Module.webSaves.db ? 1 : 0;
});
// Reads Module.webSaves unchecked, as do the helpers below except petpen_saves_failed. Call them
// only once petpen_saves_available has returned 1, which is what m_persistent stands for.
EM_JS(int, petpen_saves_count, (), {
    return Module.webSaves.records.length;
});
// Key of record i as a malloc'ed UTF-8 string; its kind and number go to *kind and *number.
EM_JS(char*, petpen_saves_record, (int i, int* kind, double* number), {
    const r = Module.webSaves.records[i];
    HEAP32[kind >> 2] = r.t;
    HEAPF64[number >> 3] = typeof r.v === "number" ? r.v : 0;
    const size = lengthBytesUTF8(r.k) + 1;
    const key = _malloc(size);
    stringToUTF8(r.k, key, size);
    return key;
});
// Bytes of record i's string value, malloc'ed, their count in *size (0 and null when none).
EM_JS(unsigned char*, petpen_saves_bytes, (int i, int* size), {
    const v = Module.webSaves.records[i].v;
    const bytes = v instanceof Uint8Array ? v : new Uint8Array(0);
    HEAP32[size >> 2] = bytes.length;
    if (bytes.length === 0) return 0;
    const out = _malloc(bytes.length);
    HEAPU8.set(bytes, out);
    return out;
});
// Empties the page's list, so record indexes taken earlier are no longer valid.
EM_JS(void, petpen_saves_forget_loaded, (), {
    Module.webSaves.records = [];
});
EM_JS(void, petpen_saves_put_number, (const char* key, int kind, double value), {
    Module.webSaves.put(UTF8ToString(key), kind, value);
});
// slice copies the bytes out of the wasm heap, so what put receives stays intact after the
// caller's string is changed or freed. The 2 is kString and must stay equal to it.
EM_JS(void, petpen_saves_put_bytes, (const char* key, const unsigned char* bytes, int size), {
    Module.webSaves.put(UTF8ToString(key), 2, HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, petpen_saves_delete, (const char* key), {
    Module.webSaves.remove(UTF8ToString(key));
});
EM_JS(void, petpen_saves_clear, (), {
    Module.webSaves.clear();
});
EM_JS(int, petpen_saves_failed, (), {
    return Module.webSaves && Module.webSaves.failed ? 1 : 0;
});
EM_JS(void, petpen_saves_begin_rewrite, (), {
    Module.webSaves.beginRewrite();
});
EM_JS(void, petpen_saves_commit_rewrite, (), {
    Module.webSaves.commitRewrite();
});
// clang-format on

} // namespace

std::unique_ptr<IndexedDbPrefsStore> IndexedDbPrefsStore::Open() {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<IndexedDbPrefsStore> store(new IndexedDbPrefsStore());
    if (petpen_saves_available() == 0) {
        Log::Error("Prefs >>> no browser storage; progress lasts until the page closes");
        return store;
    }
    store->m_persistent = true;
    const int count = petpen_saves_count();
    for (int i = 0; i < count; ++i) {
        int kind = -1;
        double number = 0.0;
        char* rawKey = petpen_saves_record(i, &kind, &number);
        const std::string key = rawKey;
        std::free(rawKey);
        switch (kind) {
        // Numbers cross as doubles, which hold every int32 and every float exactly, so these casts
        // give back the value that was set.
        case kInt:
            store->m_values.Put(key, static_cast<std::int32_t>(number));
            break;
        case kFloat:
            store->m_values.Put(key, static_cast<float>(number));
            break;
        case kString: {
            int size = 0;
            unsigned char* bytes = petpen_saves_bytes(i, &size);
            // The explicit size keeps zero bytes inside a value. An empty value comes as null with
            // size 0 and is stored as an empty string; freeing that null does nothing.
            store->m_values.Put(
                key, std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size)));
            std::free(bytes);
            break;
        }
        default:
            Log::Warning("Prefs: saved record \"" + key + "\" has an unknown kind; it is ignored");
            break;
        }
    }
    // Must follow the loop, which reads the records by index; m_values now holds its own copies.
    petpen_saves_forget_loaded();
    return store;
}

std::optional<std::int32_t> IndexedDbPrefsStore::GetInt(const std::string& key) const {
    return m_values.GetInt(key);
}

std::optional<float> IndexedDbPrefsStore::GetFloat(const std::string& key) const {
    return m_values.GetFloat(key);
}

std::optional<std::string> IndexedDbPrefsStore::GetString(const std::string& key) const {
    return m_values.GetString(key);
}

// Marks the store as changed only when there is no database. The flag is never lowered again, and
// it is raised even if the value set equals the old one or the deleted key did not exist.
void IndexedDbPrefsStore::Changed() {
    m_changedInMemory = m_changedInMemory || !m_persistent;
}

void IndexedDbPrefsStore::SetInt(const std::string& key, std::int32_t value) {
    m_values.SetInt(key, value);
    Changed();
    if (m_persistent) {
        petpen_saves_put_number(key.c_str(), kInt, value);
    }
}

void IndexedDbPrefsStore::SetFloat(const std::string& key, float value) {
    // Returning here keeps a refused NaN from marking the store as changed or reaching the page.
    if (std::isnan(value)) {
        m_values.SetFloat(key, value); // refuses it with the usual warning
        return;
    }
    m_values.SetFloat(key, value);
    Changed();
    if (m_persistent) {
        petpen_saves_put_number(key.c_str(), kFloat, static_cast<double>(value));
    }
}

void IndexedDbPrefsStore::SetString(const std::string& key, const std::string& value) {
    m_values.SetString(key, value);
    Changed();
    if (m_persistent) {
        petpen_saves_put_bytes(key.c_str(), reinterpret_cast<const unsigned char*>(value.data()),
                               static_cast<int>(value.size()));
    }
}

bool IndexedDbPrefsStore::HasKey(const std::string& key) const {
    return m_values.HasKey(key);
}

void IndexedDbPrefsStore::DeleteKey(const std::string& key) {
    m_values.DeleteKey(key);
    Changed();
    if (m_persistent) {
        petpen_saves_delete(key.c_str());
    }
}

void IndexedDbPrefsStore::DeleteAll() {
    m_values.DeleteAll();
    Changed();
    if (m_persistent) {
        petpen_saves_clear();
    }
}

// Callers must have checked m_persistent. The puts have to stand between begin and commit; with an
// empty map the pair still runs, which leaves the stored records cleared.
void IndexedDbPrefsStore::RewriteAll() {
    petpen_saves_begin_rewrite();
    for (const auto& [key, value] : m_values.Values()) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            petpen_saves_put_number(key.c_str(), kInt, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            petpen_saves_put_number(key.c_str(), kFloat, static_cast<double>(*f));
        } else {
            // Whatever is neither int nor float is taken for a string, so a new alternative in
            // PrefsValue needs its own branch here and its own Kind in Open.
            const std::string& text = std::get<std::string>(value);
            petpen_saves_put_bytes(key.c_str(), reinterpret_cast<const unsigned char*>(text.data()),
                                   static_cast<int>(text.size()));
        }
    }
    petpen_saves_commit_rewrite();
}

// NaN entries are dropped without stopping the rest: {a: 1, b: NaN} leaves only a. The argument
// must not be this store's own Values(), since that map is emptied before the loop reads it.
void IndexedDbPrefsStore::ReplaceAll(const std::map<std::string, PrefsValue>& values) {
    m_values.DeleteAll();
    for (const auto& [key, value] : values) {
        if (const auto* f = std::get_if<float>(&value); f != nullptr && std::isnan(*f)) {
            continue;
        }
        m_values.Put(key, value);
    }
    Changed();
    if (!m_persistent) {
        return;
    }
    // One transaction: the old records are cleared and the new ones put together.
    RewriteAll();
}

// With a database, true means that no refused write has been reported so far. Without one, it is
// true only until the first change.
bool IndexedDbPrefsStore::Save() {
    if (!m_persistent) {
        return !m_changedInMemory;
    }
    if (petpen_saves_failed() == 0) {
        return true;
    }
    // The browser refused a write: what is in memory is the truth; store all of it again.
    RewriteAll();
    return false; // under way; a later look tells whether it took
}

// Asks the same question as Save but starts no rewrite, so it can be polled after Save returned
// false.
bool IndexedDbPrefsStore::HasUnsavedChanges() const {
    return m_persistent ? petpen_saves_failed() != 0 : m_changedInMemory;
}

} // namespace engine
