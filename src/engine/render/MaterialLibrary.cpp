/*
 * Reads named materials from JSON into shared, read-only libraries and looks them up by name.
 * Loading from a file goes through a cache keyed by path, while parsing text builds a fresh
 * library every time. Both use the same reader, which checks each entry before adding it. Lookup
 * comes in two forms: one returns null for an unknown name, the other warns and supplies a visible
 * substitute.
 */
#include "engine/render/MaterialLibrary.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/core/DataError.h"
#include "engine/core/JsonField.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<const MaterialLibrary>>& Cache() {
  static std::map<std::string, std::shared_ptr<const MaterialLibrary>> cache;
  return cache;
}

const Material& Missing() {
  // Unlit magenta, so it shows at full strength whatever the lighting. Being static, it outlives
  // the library that hands it out.
  static const Material m{"missing", Vector4(1.0f, 0.0f, 1.0f, 1.0f), Vector3(0.0f), true, false};
  return m;
}

}  // namespace

class MaterialLibraryReader {
 public:
  static std::shared_ptr<const MaterialLibrary> Read(const nlohmann::json& doc, const std::string& source) {
    auto lib = std::make_shared<MaterialLibrary>();
    JsonField root(doc, source);
    root.AllowOnly({"materials"});
    JsonField list = root["materials"];
    lib->materials_.reserve(list.Size());
    for (size_t i = 0; i < list.Size(); ++i) {
      JsonField m = list.At(i);
      m.AllowOnly({"name", "color", "emission", "unlit", "transparent"});
      Material mat;
      mat.name = m["name"].String();
      if (mat.name.empty()) m["name"].Fail("must not be empty");
      // Checked against the entries read so far, so the later of two duplicates is the one
      // reported.
      if (lib->Find(mat.name)) m["name"].Fail(fmt::format("a second material named \"{}\"", mat.name));
      mat.color = m["color"].Colour();
      // Only the first three components are kept; emission has no alpha.
      if (m.Has("emission")) mat.emission = Vector3(m["emission"].Colour());
      mat.unlit = m.Boolean("unlit", false);
      mat.transparent = m.Boolean("transparent", false);
      // Alpha 0.5 needs the flag, but a material marked transparent may have alpha 1.
      if (mat.color.w < 1.0f && !mat.transparent)
        m["color"].Fail("has alpha below 1 but the material is not marked \"transparent\"");
      lib->materials_.push_back(std::move(mat));
    }
    return lib;
  }
};

std::shared_ptr<const MaterialLibrary> MaterialLibrary::Load(const std::string& path) {
  auto& cache = Cache();
  // The path is compared as text, so two spellings of one file load separately.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto lib = MaterialLibraryReader::Read(JsonField::ReadFile(path), path);
  cache.emplace(path, lib);
  return lib;
}

std::shared_ptr<const MaterialLibrary> MaterialLibrary::Parse(const std::string& jsonText, const std::string& source) {
  return MaterialLibraryReader::Read(JsonField::ParseText(jsonText, source), source);
}

// Libraries still held elsewhere stay alive; only later loads read the file again.
void MaterialLibrary::ClearCache() { Cache().clear(); }

const Material* MaterialLibrary::Find(std::string_view name) const {
  for (const Material& m : materials_)
    if (m.name == name) return &m;
  return nullptr;
}

const Material* MaterialLibrary::Get(std::string_view name) const {
  if (const Material* m = Find(name)) return m;
  // Each missing name is logged once per library, so a lookup repeated every frame doesn't flood
  // the log.
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    Log::Warning(fmt::format("no material named \"{}\"", name));
  }
  return &Missing();
}

}  // namespace engine
