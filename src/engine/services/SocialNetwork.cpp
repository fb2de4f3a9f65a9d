/*
 * Keeps a process-wide flag so that only the first Initialize call sets it and logs.
 */
#include "engine/services/SocialNetwork.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
bool g_initialized = false;
}

void SocialNetwork::Initialize() {
  if (g_initialized) return;
  g_initialized = true;
  Log::Info("social network initialised");
}

bool SocialNetwork::IsInitialized() { return g_initialized; }

}  // namespace engine
