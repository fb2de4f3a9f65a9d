/*
 * Keeps a record of the physics messages that reach one object, so a test can compare them after
 * stepping the scene. Enter and exit messages become strings in arrival order, while trigger and
 * collision stays share one counter because they may come on many steps.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace testing_support {

// Writes down every physics message its object receives, as "Kind other-object".
class ContactLog : public engine::Component {
 public:
  std::vector<std::string> events;
  // Filled on collision enter only, so its indexes don't match those of events once triggers or
  // exits are logged too.
  std::vector<engine::Collision> collisions;

  void OnTriggerEnter(engine::Collider& o) override { Add("TriggerEnter", o); }
  void OnTriggerStay(engine::Collider& o) override { ++stays; }
  void OnTriggerExit(engine::Collider& o) override { Add("TriggerExit", o); }
  void OnCollisionEnter(const engine::Collision& c) override {
    Add("CollisionEnter", *c.collider);
    collisions.push_back(c);
  }
  void OnCollisionStay(const engine::Collision& c) override { ++stays; }
  void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", *c.collider); }

  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& s : events) n += s == e;
    return n;
  }
  int stays = 0;

 private:
  void Add(const char* kind, engine::Collider& o) { events.push_back(std::string(kind) + " " + o.gameObject().name()); }
};

}  // namespace testing_support
