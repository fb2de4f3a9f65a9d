// Any stored text under a list key: it must load as a list or as empty, never crash, and
// whatever loads must survive a save and a load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/collection/Card.h"
#include "game/persistence/SerializedList.h"

namespace {

template <typename T>
void RoundTrip(const std::string& text) {
  engine::MemoryPreferenceStore store;
  engine::PlayerPrefs::SetStore(&store);
  engine::PlayerPrefs::SetString("list", text);
  game::SerializedList<T> loaded;
  loaded.Load("list");
  loaded.Save("again");
  game::SerializedList<T> reloaded;
  reloaded.Load("again");
  if (reloaded.ToText() != loaded.ToText()) std::abort();
  engine::PlayerPrefs::SetStore(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RoundTrip<int>(text);
  RoundTrip<game::Card::SaveUnit>(text);
  return 0;
}
