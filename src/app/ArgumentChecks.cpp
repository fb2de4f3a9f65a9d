/*
 * Turns bad command-line values and unusable content into messages before a command runs. The
 * validators plug into CLI11, which takes an empty string as acceptance and other text as the
 * refusal; the two plain functions answer in the same way, so callers test for emptiness. The
 * validators read the text without changing it. Loading content also changes shared state, the
 * scene registry, which is filled on success and emptied on a caught failure.
 */
#include "app/ArgumentChecks.h"

#include <fmt/format.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "content/GameScenes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/DataError.h"
#include "engine/core/SceneManager.h"
#include "platform/render/IconLibrary.h"
#include "platform/render/RenderSettings.h"

namespace app {

namespace fs = std::filesystem;

CLI::Validator FiniteWithin(double minimum, double maximum) {
  return CLI::Validator(
      [minimum, maximum](std::string& text) -> std::string {
        const std::string expected = fmt::format("expected a number from {} to {}", minimum, maximum);
        errno = 0;
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // Empty text needs its own test: strtod consumes nothing, so end already equals the end of
        // the string. The end test refuses "12x", ERANGE refuses "1e999", and isfinite refuses
        // "nan" and "inf", which strtod parses without error.
        if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v))
          return fmt::format("{}, got \"{}\"", expected, text);
        if (!(v >= minimum && v <= maximum)) return fmt::format("{}, got {}", expected, text);
        return {};
      },
      fmt::format("NUMBER in [{} - {}]", minimum, maximum), "finite number within bounds");
}

CLI::Validator SeedNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::string expected = fmt::format("expected a whole number from 0 to {}, got \"{}\"", UINT64_MAX, text);
        // Digits only, because strtoull itself would skip leading spaces and accept a sign.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return expected;
        errno = 0;
        (void)std::strtoull(text.c_str(), nullptr, 10);
        // 18446744073709551616, one past the maximum, passes the digit test and is caught only
        // here.
        return errno == ERANGE ? expected : std::string();
      },
      "SEED", "whole number of 64 bits");
}

CLI::Validator NotEmpty() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? std::string("expected a folder, got \"\"") : ""; },
      "PATH", "not empty");
}

std::string CannotWrite(const std::string& path) {
  if (path.empty()) return "no file named";
  std::error_code ec;
  const fs::path file(path);
  const fs::file_status status = fs::status(file, ec);
  if (fs::is_directory(status)) return fmt::format("cannot write {}: it is a folder", path);
  if (fs::exists(status)) {
    if (::access(path.c_str(), W_OK) != 0) return fmt::format("cannot write {}: {}", path, std::strerror(errno));
    return {};
  }
  // A bare name such as "out.txt" has no parent path, so the current folder is checked.
  const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(parent, ec)) return fmt::format("cannot write {}: there is no folder {}", path, parent.string());
  // Creating an entry in a folder takes search permission as well as write permission.
  if (::access(parent.c_str(), W_OK | X_OK) != 0)
    return fmt::format("cannot write {}: {}", path, std::strerror(errno));
  return {};
}

std::string LoadGameContent(const std::string& contentDir) {
  try {
    engine::SceneManager::ClearRegistry();
    content::RegisterGameScenes(contentDir);
    // Only the window reads it, but a bad one should stop every command the same way.
    const std::string render = contentDir + "/render.json";
    if (fs::exists(render)) (void)platform::RenderSettings::Load(render);
    const std::string icons = contentDir + "/icons.json";
    if (fs::exists(icons)) (void)platform::IconLibrary::Load(icons);
  } catch (const engine::DataError& e) {
    // Registration may have got partway, so no scenes are left behind.
    engine::SceneManager::ClearRegistry();
    return e.what();
  } catch (const engine::AudioClipError& e) {
    engine::SceneManager::ClearRegistry();
    return e.what();
  }
  return {};
}

}  // namespace app
