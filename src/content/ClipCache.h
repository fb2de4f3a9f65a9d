#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace content {

// A clip of the content folder, decoded once: every battle scene built asks for the same
// sounds, and decoding them again was a few percent of a headless battle. A file that changed
// on disk since (its size or time) is read again. Throws AudioClipError as LoadWav does.
std::shared_ptr<const engine::AudioClip> CachedClip(const std::string& path);

}  // namespace content
