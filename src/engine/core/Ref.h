#pragma once
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Weak handle to a scene object or component: reads as empty once the target is
// destroyed. Game code tests it like a nullable pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), handle_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return detail::ObjectRegistry::IsAlive(handle_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  // Comparing with a pointer (or null) goes through the conversion above.
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  T* ptr_ = nullptr;
  ObjectHandle handle_{};
};

}  // namespace engine
