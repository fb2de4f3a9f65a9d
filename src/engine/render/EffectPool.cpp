/*
 * Plays effects from per-template pools, reusing finished copies before building new ones. A play
 * takes a waiting copy or instantiates one and appends it to the playing list; the end of the
 * frame moves finished copies from the front of that list back to waiting. The lists hold
 * references that can turn null when a copy is destroyed elsewhere, so each use checks them.
 */
#include "engine/render/EffectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/render/AutoDestroyWhenDone.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

const EffectPool::Pool* EffectPool::Find(const Template* effect) const {
  for (const Pool& p : pools_)
    if (p.effect.get() == effect) return &p;
  return nullptr;
}

EffectPool::Pool& EffectPool::PoolOf(const std::shared_ptr<const Template>& effect) {
  for (Pool& p : pools_)
    if (p.effect == effect) return p;
  // Adding a pool may move the others, so references returned earlier don't outlast this.
  pools_.push_back(Pool{effect, {}, 0, {}});
  return pools_.back();
}

bool EffectPool::Finished(const GameObject& copy) {
  // The rule AutoDestroyWhenDone keeps: every system has played and none still shows.
  bool anyPlayed = false;
  for (ParticleSystem* ps : copy.GetComponentsInChildren<ParticleSystem>(true)) {
    if (!ps->isStopped()) return false;
    anyPlayed |= ps->hasPlayed();
  }
  return anyPlayed;
}

GameObject& EffectPool::Play(const std::shared_ptr<const Template>& effect, Vector3 position,
                             Quaternion rotation) {
  Pool& pool = PoolOf(effect);
  while (!pool.waiting.empty()) {
    GameObject* copy = pool.waiting.back().get();
    pool.waiting.pop_back();
    if (!copy) continue;  // destroyed by someone else meanwhile
    copy->transform().SetPositionAndRotation(position, rotation);
    copy->SetActive(true);  // its systems play on waking
    pool.playing.push_back(Ref<GameObject>(copy));
    return *copy;
  }
  GameObject& copy = scene_.Instantiate(*effect, position, rotation);
  // Left enabled, it would destroy the copy once finished, leaving nothing to reuse.
  if (auto* self = copy.GetComponent<AutoDestroyWhenDone>()) self->setEnabled(false);
  pool.playing.push_back(Ref<GameObject>(&copy));
  return copy;
}

void EffectPool::EndOfFrame() {
  if (scene_.closing()) return;
  for (Pool& pool : pools_) {
    // Stops at the first copy still running, so one that finished behind it waits its turn.
    // Entries before head are already dealt with.
    for (; pool.head < pool.playing.size(); ++pool.head) {
      GameObject* copy = pool.playing[pool.head].get();
      if (!copy) continue;
      if (!Finished(*copy)) break;
      copy->SetActive(false);
      pool.waiting.push_back(Ref<GameObject>(copy));
    }
    // Close the gap at the front once it is half the list.
    if (pool.head > 0 && pool.head * 2 >= pool.playing.size()) {
      // With 10 entries this runs once head reaches 5. Waiting for half means no more entries are
      // shifted down than were passed, which keeps the cost per copy small.
      pool.playing.erase(pool.playing.begin(), pool.playing.begin() + static_cast<std::ptrdiff_t>(pool.head));
      pool.head = 0;
    }
  }
}

size_t EffectPool::playing(const std::shared_ptr<const Template>& effect) const {
  const Pool* p = Find(effect.get());
  if (!p) return 0;
  size_t n = 0;
  // Starts at head because a reused copy can still have its old entry before it and would be
  // counted twice.
  for (size_t i = p->head; i < p->playing.size(); ++i) n += p->playing[i] ? 1 : 0;
  return n;
}

size_t EffectPool::waiting(const std::shared_ptr<const Template>& effect) const {
  const Pool* p = Find(effect.get());
  if (!p) return 0;
  size_t n = 0;
  for (const Ref<GameObject>& r : p->waiting) n += r ? 1 : 0;
  return n;
}

}  // namespace engine
