#include "engine/prefs/PreferenceStore.h"

namespace engine {

std::string_view PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::String:
      return "string";
  }
  return "";
}

}  // namespace engine
