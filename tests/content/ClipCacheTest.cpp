/*
 * Asks the clip cache for one path three times while the file there is kept, replaced and removed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/ClipCache.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each battle scene asks for the same clips: they are decoded once, until the file changes.
TEST(ClipCacheTest, AClipIsDecodedOnceUntilItsFileChanges) {
  testing_support::TempDir dir;
  const fs::path audio = fs::path(testing_support::ContentDir()) / "audio";
  const std::string path = (dir / "sound.wav").string();
  fs::copy_file(audio / "death.wav", path);
  const auto first = content::CachedClip(path);
  // Comparing the results themselves, not their samples, is what tells a cached clip from a second
  // decoding of the same sound.
  EXPECT_EQ(content::CachedClip(path), first) << "decoded again";

  fs::copy_file(audio / "explosion.wav", path, fs::copy_options::overwrite_existing);
  const auto changed = content::CachedClip(path);
  EXPECT_NE(changed, first);
  EXPECT_NE(changed->samples(), first->samples());

  // A clip decoded earlier must not stand in for a file that is gone.
  fs::remove(path);
  EXPECT_THROW(content::CachedClip(path), engine::AudioClipError);
}

}  // namespace
