// Any bytes as one of the game's data files: its loader must accept them or refuse them
// with engine::DataError (or AudioClipError for a clip). Anything else escaping, a crash,
// a hang or a sanitizer report is a fault. The file is written over its place in a scratch
// copy of data/ whose clips are all one short clip, so each run stays cheap.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/AIBuilder.h"
#include "content/ArmyCards.h"
#include "content/AudioBuilder.h"
#include "content/BattleConfig.h"
#include "content/BattlefieldLayout.h"
#include "content/CameraRigBuilder.h"
#include "content/CollectionScreenBuilder.h"
#include "content/SkillTemplates.h"
#include "content/SoldierTemplates.h"
#include "content/TowerBuilder.h"
#include "content/TrenchBuilder.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"
#include "platform/render/IconLibrary.h"
#include "platform/render/RenderSettings.h"

namespace fs = std::filesystem;

namespace {

#if defined(BULWARK_FUZZ_AI)
constexpr const char* kFile = "ai.json";
void Load(const std::string& dir, const std::string&) { (void)content::LoadAISettings(dir); }
#elif defined(BULWARK_FUZZ_ARMY_CARDS)
constexpr const char* kFile = "army_cards.json";
void Load(const std::string& dir, const std::string&) { (void)content::LoadArmyCards(dir + "/" + kFile); }
#elif defined(BULWARK_FUZZ_BATTLE)
constexpr const char* kFile = "battle.json";
void Load(const std::string& dir, const std::string&) { (void)content::LoadBattleConfig(dir); }
#elif defined(BULWARK_FUZZ_BATTLEFIELD)
constexpr const char* kFile = "battlefields/1.json";
void Load(const std::string& dir, const std::string&) { (void)content::LoadBattlefieldLayout(dir + "/" + kFile); }
#elif defined(BULWARK_FUZZ_CAMERA)
constexpr const char* kFile = "camera.json";
void Load(const std::string& dir, const std::string&) { content::CheckCameraSettings(dir); }
#elif defined(BULWARK_FUZZ_MATERIALS)
constexpr const char* kFile = "materials.json";  // Load caches by path: parse the text itself
void Load(const std::string&, const std::string& text) { (void)engine::MaterialLibrary::Parse(text, kFile); }
#elif defined(BULWARK_FUZZ_RENDER)
constexpr const char* kFile = "render.json";
void Load(const std::string&, const std::string& text) { (void)platform::RenderSettings::Parse(text, kFile); }
#elif defined(BULWARK_FUZZ_SKILL_CARDS)
constexpr const char* kFile = "skill_cards.json";
void Load(const std::string& dir, const std::string&) { content::CheckCollectionScreen(dir); }
#elif defined(BULWARK_FUZZ_SKILLS)
constexpr const char* kFile = "skills.json";
void Load(const std::string& dir, const std::string&) { (void)content::LoadSkillTemplates(dir); }
#elif defined(BULWARK_FUZZ_SOLDIERS)
constexpr const char* kFile = "soldiers.json";
void Load(const std::string& dir, const std::string&) { (void)content::LoadSoldierSettings(dir + "/" + kFile); }
#elif defined(BULWARK_FUZZ_SOUNDS)
constexpr const char* kFile = "sounds.json";
void Load(const std::string& dir, const std::string&) { content::CheckSoundTables(dir); }
#elif defined(BULWARK_FUZZ_TOWERS)
constexpr const char* kFile = "towers.json";
void Load(const std::string& dir, const std::string&) { content::CheckTowerLook(dir); }
#elif defined(BULWARK_FUZZ_TRENCHES)
constexpr const char* kFile = "trenches.json";
void Load(const std::string& dir, const std::string&) { content::CheckTrenchLook(dir); }
#elif defined(BULWARK_FUZZ_ANIMATOR)
constexpr const char* kFile = "animators/soldier.json";  // Load caches by path: parse the text itself
void Load(const std::string&, const std::string& text) { (void)engine::AnimatorController::Parse(text, kFile); }
#elif defined(BULWARK_FUZZ_ICONS)
constexpr const char* kFile = "icons.json";
void Load(const std::string&, const std::string& text) { (void)platform::IconLibrary::Parse(text, kFile); }
#else
#error "choose the data file with BULWARK_FUZZ_<FILE>"
#endif

// A scratch copy of the content, made once per process and removed at exit.
struct Scratch {
  fs::path dir;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "bulwark-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    fs::copy(BULWARK_DATA_DIR_DEFAULT, dir, fs::copy_options::recursive);
    const fs::path shortClip = fs::path(BULWARK_DATA_DIR_DEFAULT) / "audio" / "buttonClick.wav";
    for (const auto& entry : fs::directory_iterator(dir / "audio"))
      fs::copy_file(shortClip, entry.path(), fs::copy_options::overwrite_existing);
    engine::Log::SetSink([](engine::LogLevel, std::string_view, void*) {}, nullptr);  // warnings are not faults
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch scratch;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(scratch.dir / kFile, std::ios::binary | std::ios::trunc) << text;
  try {
    Load(scratch.dir.string(), text);
  } catch (const engine::DataError&) {
  } catch (const engine::AudioClipError&) {
  }
  return 0;
}
