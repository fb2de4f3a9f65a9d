#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"

namespace engine {

// The materials of data/materials.json. Immutable once loaded, so the Material pointers
// it hands out stay valid for as long as the library lives (the load cache keeps it).
class MaterialLibrary {
 public:
  MaterialLibrary() = default;
  MaterialLibrary(const MaterialLibrary&) = delete;
  MaterialLibrary& operator=(const MaterialLibrary&) = delete;

  // Loaded once per path and shared. DataError names the file and the field on bad input.
  static std::shared_ptr<const MaterialLibrary> Load(const std::string& path);
  static std::shared_ptr<const MaterialLibrary> Parse(const std::string& jsonText, const std::string& source);
  static void ClearCache();

  // Null when there is no such material.
  const Material* Find(std::string_view name) const;
  // Like Find, but a missing name is logged once and answered with a loud magenta stand-in.
  const Material* Get(std::string_view name) const;

  const std::vector<Material>& materials() const { return materials_; }
  std::size_t size() const { return materials_.size(); }

 private:
  friend class MaterialLibraryReader;
  std::vector<Material> materials_;
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
