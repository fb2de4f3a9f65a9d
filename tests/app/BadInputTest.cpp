/*
 * Runs the program on damaged content, impossible arguments and unwritable outputs, and checks its
 * exit status and error text. Status 1 stands for faulty content or outputs, status 2 for bad
 * arguments. BULWARK_DATA points a run at a broken copy of the content, while --data-dir names a
 * store that does not exist yet. A store found after the run therefore shows that the program went
 * further than it should have.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/BinaryRun.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunBulwarkBinary;

// Binary mode keeps every byte as it is. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are written out
  // before a program run that follows.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A copy of the game's content with one value replaced, as a designer's slip would leave it.
struct BrokenContent {
  // Has to stay the first member: the two paths below are built from it, and members are
  // initialised in the order they are declared.
  testing_support::TempDir dir;
  fs::path content = dir / "content";
  // Only a path; nothing here creates the folder, which is what lets a test check that the program
  // did not either.
  fs::path store = dir / "store";
  // Copies the whole content folder, so the damage stays within one instance and the original
  // files are untouched.
  BrokenContent() { fs::copy(testing_support::ContentDir(), content, fs::copy_options::recursive); }
  void Set(const std::string& file, const std::string& pointer, const nlohmann::json& value) {
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(content / file));
    // A pointer to a field that does not exist adds the field instead of failing. A misspelt path
    // in a test would thus leave the real value intact, and the run would not report the expected
    // error.
    doc[nlohmann::json::json_pointer(pointer)] = value;
    std::ofstream(content / file, std::ios::trunc) << doc.dump(1);
  }
};

// Each case is one bad value in one data file. Whatever the file, the program must stop
// before the first frame with one message naming the file, the field and the value it
// got, and exit with status 1 — not abort, hang or grow without bound.
TEST(BadInputTest, EveryBadDataValueStopsWithOneMessageAndStatusOne) {
  struct Case {
    const char* file;
    // A JSON pointer, which writes an array index as a path step: /kinds/0/health is the place
    // that the message calls kinds[0].health.
    const char* pointer;
    nlohmann::json value;
    const char* field;  // as the message spells it
    // The offending value as JSON text. A floating-point number keeps its decimal part there, so
    // 1e9 is expected as 1000000000.0, while the integer 100000 has none.
    const char* got;
  } cases[] = {
      {"ai.json", "/spawnPeriod", 0, "spawnPeriod", "(got 0)"},
      {"ai.json", "/threshold", {6, 4}, "threshold", "(got [6,4])"},
      {"ai.json", "/lateStage", 40, "lateStage", "(got 40)"},
      {"soldiers.json", "/kinds/0/health", -5, "kinds[0].health", "(got -5)"},
      {"soldiers.json", "/speed", 1e9, "speed", "(got 1000000000.0)"},
      {"skills.json", "/skills/2/explosion/particles", 100000, "skills[2].explosion.particles", "(got 100000)"},
      {"skills.json", "/bomb/radius", 0, "bomb.radius", "(got 0)"},
      {"skills.json", "/layers/bomb", 13, "layers.bomb", "(got 13)"},
      {"trenches.json", "/volume/width", -1, "volume.width", "(got -1)"},
      {"camera.json", "/camera/nearClip", 0, "camera.nearClip", "(got 0)"},
      {"towers.json", "/pieces/columns", 100000, "pieces.columns", "(got 100000)"},
      {"towers.json", "/effects/dirt/burst", 1000000000, "effects.dirt.burst", "(got 1000000000)"},
      {"sounds.json", "/battle/0/clip", "../../somewhere", "battle[0].clip", "somewhere"},
      {"sounds.json", "/menu/0/pitch", 0, "menu[0].pitch", "(got 0)"},
      {"battle.json", "/levelCountOfGame", 100, "levelCountOfGame", "(got 100)"},
      {"army_cards.json", "/soldiers/1/range", 0, "soldiers[1].range", "(got 0)"},
      {"skill_cards.json", "/screen/maxBoughtCardPosition", 2, "screen.maxBoughtCardPosition", "(got 2)"},
      {"skill_cards.json", "/cards/0/duration", 1e9, "cards[0].duration", "(got 1000000000.0)"},
      {"materials.json", "/materials/0/color", "green", "materials[0].color", "(got \"green\")"},
      {"render.json", "/shadows/mapSize", 3, "shadows.mapSize", "(got 3)"},
      {"icons.json", "/soldier0/shapes/1/circle/2", 1e9, "soldier0.shapes[1].circle[2]", "(got 1000000000.0)"},
      {"battlefields/1.json", "/grass/groups", 100000000, "grass.groups", "(got 100000000)"},
      {"battlefields/4.json", "/camera/fieldOfView", 0, "camera.fieldOfView", "(got 0)"},
      {"battlefields/8.json", "/field/width", 1e38, "field.width", "(got 1e+38)"},
      {"animators/soldier.json", "/states/0/length", 0, "states[0].length", "(got 0)"},
      {"animators/gate.json", "/states/0/speed", -1, "states[0].speed", "(got -1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + c.pointer);
    // A fresh copy for each case, so that the one bad value is the only fault the program can
    // meet.
    BrokenContent broken;
    broken.Set(c.file, c.pointer, c.value);
    // The limit of one second keeps the run short should the program wrongly accept the value and
    // start playing.
    const auto r = RunBulwarkBinary({"--data-dir", broken.store.string(), "sim", "--max-seconds", "1"},
                                    {{"BULWARK_DATA", broken.content.string()}});
    EXPECT_EQ(r.status, 1) << r.err;
    // The message gives the file's name without its folder: battlefields/1.json is expected as
    // "1.json: grass.groups:".
    EXPECT_NE(r.err.find(fs::path(c.file).filename().string() + ": " + c.field + ":"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.got), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(broken.store)) << "the store is not touched";
  }
  // A number too large even to read is a fault of the file's text.
  BrokenContent broken;
  // 1e400 is beyond the largest double, about 1.8e308, so no json value could carry it through Set
  // and the text is written directly. Parsing fails before the fields missing from this short file
  // can matter.
  WriteBytes(broken.content / "ai.json", R"({"spawnPeriod": 1e400})");
  const auto r = RunBulwarkBinary({"--data-dir", broken.store.string(), "sim"}, {{"BULWARK_DATA", broken.content.string()}});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("ai.json: not valid JSON"), std::string::npos) << r.err;
}

// Clips are decoded and checked before the first frame too.
TEST(BadInputTest, ABrokenSoundClipStopsWithItsFileNamed) {
  struct Case {
    const char* name;
    // Edits the file's bytes in place. The fixed offsets rely on the fmt chunk coming straight
    // after the 12-byte RIFF header: bytes 24 to 27 are then the sample rate, and byte 34 is the
    // low byte of the bits per sample. A clip with another chunk in front would be damaged in the
    // wrong place.
    void (*damage)(std::string& wav);
    const char* expect;
  } cases[] = {
      {"cut short", [](std::string& w) { w.resize(w.size() / 2); }, "cut short"},
      {"no format", [](std::string& w) { w = std::string("RIFF\x04\0\0\0WAVE", 12); }, "no fmt chunk"},
      {"rate of 0", [](std::string& w) { w[24] = w[25] = w[26] = w[27] = 0; }, "sample rate of 0"},
      {"8-bit", [](std::string& w) { w[34] = 8; }, "16-bit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrokenContent broken;
    // Both clips get the same damage, so the outcome does not depend on which one is read first.
    // For the same reason the check below looks for ".wav" and not for one name.
    for (const char* clip : {"shot.wav", "explosion.wav"}) {
      std::string wav = ReadBytes(broken.content / "audio" / clip);
      c.damage(wav);
      WriteBytes(broken.content / "audio" / clip, wav);
    }
    const auto r = RunBulwarkBinary({"--data-dir", broken.store.string(), "sim", "--max-seconds", "1"},
                                    {{"BULWARK_DATA", broken.content.string()}});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(".wav"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
  }
}

// The window and the screenshot read the same files the same way: one message, status 1.
TEST(BadInputTest, TheWindowAndTheScreenshotStopOnBadContentBeforeAnyFrame) {
  BrokenContent broken;
  broken.Set("ai.json", "/spawnPeriod", 0);
  // Naming the offscreen driver lets both runs work on a machine without a display, and an
  // explicit choice is also what SdlWindow accepts when a display is required.
  const std::vector<std::pair<std::string, std::string>> env = {{"BULWARK_DATA", broken.content.string()},
                                                                {"SDL_VIDEODRIVER", "offscreen"}};
  // With no command given the program opens its window.
  const auto window = RunBulwarkBinary({"--data-dir", broken.store.string()}, env);
  EXPECT_EQ(window.status, 1) << window.err;
  EXPECT_NE(window.err.find("ai.json: spawnPeriod:"), std::string::npos) << window.err;
  const auto shot = RunBulwarkBinary({"screenshot", "--out", (broken.dir / "s.png").string(), "--scene", "3"}, env);
  EXPECT_EQ(shot.status, 1) << shot.err;
  EXPECT_NE(shot.err.find("ai.json: spawnPeriod:"), std::string::npos) << shot.err;
  // A picture left behind would mean that a frame had been drawn in spite of the bad value.
  EXPECT_FALSE(fs::exists(broken.dir / "s.png"));
}

// Status 2 sets a malformed command line apart from the status 1 of bad content. All these runs
// use the unmodified content, so the arguments are the only fault.
TEST(BadInputTest, OutOfRangeNumbersAndAnEmptyDataDirAreBadArguments) {
  testing_support::TempDir dir;
  const std::string store = (dir / "store").string();
  // "nan" deserves its place: it compares false with every number, so a check written as `v < low
  // || v > high` would let it pass. "1e-9" is positive but still too small to be accepted.
  for (const char* v : {"nan", "inf", "-inf", "1e30", "-1", "0", "1e-9", "ten"}) {
    SCOPED_TRACE(v);
    const auto r = RunBulwarkBinary({"--data-dir", store, "sim", "--max-seconds", v});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("--max-seconds"), std::string::npos) << r.err;
  }
  // The large numbers sit just past the integer types: 2147483648 is one more than a 32-bit int
  // holds, and 18446744073709551616 is 2 to the power 64, one more than an unsigned 64-bit seed
  // holds.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--data-dir", "", "sim"},
           {"--data-dir", store, "sim", "--stage", "2147483648"},
           {"--data-dir", store, "sim", "--stage", "0"},
           {"--data-dir", store, "sim", "--seed", "-1"},
           {"--data-dir", store, "sim", "--seed", "18446744073709551616"},
           {"screenshot", "--out", (dir / "a.png").string(), "--seconds", "nan"},
           {"screenshot", "--out", (dir / "a.png").string(), "--key", "C@inf"},
           {"screenshot", "--out", (dir / "a.png").string(), "--scene", "10"},
       }) {
    // The last argument is the bad one except in the first case, where it is the empty args[1];
    // showing both identifies every case.
    SCOPED_TRACE(args[1] + " " + args.back());
    EXPECT_EQ(RunBulwarkBinary(args).status, 2);
  }
  // All the runs above share this one path, so a single check at the end covers them.
  EXPECT_FALSE(fs::exists(dir / "store")) << "nothing is set up before the arguments pass";
}

// An output that cannot be written is found before any battle is played.
TEST(BadInputTest, AnUnwritableOutputIsRefusedBeforeAnyWork) {
  testing_support::TempDir dir;
  const std::string store = (dir / "store").string();
  const auto shot = RunBulwarkBinary({"screenshot", "--out", (dir / "no/such/folder/a.png").string()});
  // The command line itself is well formed, so this is status 1 and not 2.
  EXPECT_EQ(shot.status, 1);
  EXPECT_NE(shot.err.find("no/such/folder"), std::string::npos) << shot.err;
  EXPECT_EQ(shot.err.find("frames"), std::string::npos) << "nothing was played";
  // Here the output path exists but is a directory, which a check for a missing parent folder
  // alone would not notice.
  const auto folder = RunBulwarkBinary({"screenshot", "--out", dir.path().string()});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("it is a folder"), std::string::npos) << folder.err;
  // The folder "none" is never created, so neither the sound file here nor the trace below can be
  // opened for writing.
  const auto sound = RunBulwarkBinary({"--data-dir", store, "sim", "--audio-out", (dir / "none/a.wav").string()});
  EXPECT_EQ(sound.status, 1);
  EXPECT_NE(sound.err.find("none/a.wav"), std::string::npos) << sound.err;
  const auto trace = RunBulwarkBinary({"--data-dir", store, "sim", "--trace", (dir / "none/t.jsonl").string()});
  EXPECT_EQ(trace.status, 1);
  EXPECT_NE(trace.err.find("cannot write the trace"), std::string::npos) << trace.err;
  EXPECT_FALSE(fs::exists(dir / "store")) << "the store is not touched";
}

}  // namespace
