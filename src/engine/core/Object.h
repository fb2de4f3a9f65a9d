#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Identity of a live engine object (game object or component). Slots are reused
// with a new generation, so a handle to a destroyed object never matches again.
struct ObjectHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectHandle&) const = default;
};

namespace detail {
class ObjectRegistry {
 public:
  static ObjectHandle Acquire();
  static void Release(ObjectHandle h);
  static bool IsAlive(ObjectHandle h) {
    return h.generation != 0 && h.index < generations_.size() && generations_[h.index] == h.generation;
  }

 private:
  static std::vector<uint32_t> generations_;
  static std::vector<uint32_t> free_;
};
}  // namespace detail

// Base of everything the scene owns and weak handles can point at.
class Object {
 public:
  Object() : handle_(detail::ObjectRegistry::Acquire()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { detail::ObjectRegistry::Release(handle_); }

  ObjectHandle handle() const { return handle_; }

 private:
  ObjectHandle handle_;
};

}  // namespace engine
