/*
 * Keeps decoded clips for the life of the process, keyed by the path as written, so two spellings
 * of one path are two entries.
 */
#include "content/ClipCache.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>

namespace content {

namespace {

struct Kept {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
  std::shared_ptr<const engine::AudioClip> clip;
};

}  // namespace

std::shared_ptr<const engine::AudioClip> CachedClip(const std::string& path) {
  static std::map<std::string, Kept> kept;
  std::error_code sizeError, timeError;
  // Taken before decoding: if the file changes meanwhile, the stored stamp is the older one and
  // the next call reads again.
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, timeError);
  const bool known = !sizeError && !timeError;
  if (known)
    if (auto it = kept.find(path);
        it != kept.end() && it->second.size == size && it->second.written == written)
      return it->second.clip;
  std::shared_ptr<const engine::AudioClip> clip = engine::AudioClip::LoadWav(path);
  if (known) kept[path] = {size, written, clip};
  return clip;
}

}  // namespace content
