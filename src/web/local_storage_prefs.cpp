// The preference store in the browser: its text is one item of the page's
// local storage, named after the profile folder ("little-hangar/prefs.txt").
// Setting an item replaces it whole or not at all; a damaged text is copied
// to the first free "<name>.corrupt-<N>" item before its own is removed.
// Storage the page may not use (site data blocked: even asking for it throws)
// reads as empty; a write to it, or to storage that is full, reports the
// failure to the store (which keeps the change for the session), never an
// uncaught error.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/prefs.h"
#include "web/local_storage_prefs.h"

namespace hangar {
namespace {

// Module.copyOut(text): a copy of a JavaScript string in the module's memory, from malloc.
EM_JS(void, DefineCopyOut, (), {
  Module.copyOut = (text) => {
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  };
});

// 0 when the item is missing, 1 with the text in *text (from malloc). Storage
// the page may not use (site data blocked: even asking for it throws) holds no
// text; the store's writes then fail and say why, and the session keeps the changes.
EM_JS(int, ReadItem, (const char* name, char** text), {
  let value;
  try {
    value = window.localStorage.getItem(UTF8ToString(name));
  } catch (error) {
    return 0;
  }
  if (value === null) return 0;
  HEAP32[text >> 2] = Module.copyOut(value);
  return 1;
});

// The reason the write failed (from malloc), or null when the item holds the text.
EM_JS(char*, WriteItem, (const char* name, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
    return 0;
  } catch (error) {
    return Module.copyOut(String(error));
  }
});

// Copies the item to the first free "<name>.corrupt-<N>" and removes it; the
// copy's name, or "!" and the reason, from malloc.
EM_JS(char*, SetItemAside, (const char* name), {
  const from = UTF8ToString(name);
  try {
    const storage = window.localStorage;
    let n = 1;
    while (storage.getItem(from + ".corrupt-" + n) !== null) ++n;
    const to = from + ".corrupt-" + n;
    storage.setItem(to, storage.getItem(from));
    storage.removeItem(from);
    return Module.copyOut(to);
  } catch (error) {
    return Module.copyOut("!" + String(error));
  }
});

std::string Taken(char* text) {
  std::string copy = text ? text : "";
  std::free(text);
  return copy;
}

class LocalStoragePrefs final : public PrefStorage {
 public:
  explicit LocalStoragePrefs(const std::filesystem::path& folder) : item_(folder / "prefs.txt") {}

  const std::filesystem::path& place() const override { return item_; }

  Loaded Load() override {
    char* text = nullptr;
    const int found = ReadItem(item_.c_str(), &text);
    if (found == 0) return {};
    return {Loaded::Status::Read, Taken(text)};
  }

  std::string Replace(const std::string& text) override { return Taken(WriteItem(item_.c_str(), text.c_str())); }

  KeptAside KeepAside() override {
    std::string name = Taken(SetItemAside(item_.c_str()));
    if (name.starts_with('!')) return {{}, name.substr(1)};
    return {std::move(name), {}};
  }

 private:
  std::filesystem::path item_;
};

std::unique_ptr<PrefStorage> OpenLocalStorage(const std::filesystem::path& folder) {
  DefineCopyOut();
  return std::make_unique<LocalStoragePrefs>(folder);
}

EM_JS(int, StorageAnswers, (), {
  try {
    window.localStorage.getItem("");
    return 1;
  } catch (error) {
    return 0;
  }
});

}  // namespace

bool PageStorageUsable() { return StorageAnswers() != 0; }

// The page's storage has no sync to leave out.
PrefStore::PrefStore(std::filesystem::path folder, std::string_view name, LogFn log, PrefDurability)
    : PrefStore(OpenLocalStorage(folder), name, std::move(log)) {}

}  // namespace hangar
