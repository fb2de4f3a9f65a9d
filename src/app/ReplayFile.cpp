/*
 * Turns a replay into JSON lines and back. ReplayWriter encodes the header and then each step as
 * one flushed line; ReadReplay decodes them in the same order and checks the order of frames
 * across lines. The encoders and decoders must agree on key names and number forms, so a change to
 * one side needs the same change on the other, and a new kFormat if older files would be misread.
 */
#include "app/ReplayFile.h"

#include "app/BuildVersion.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace app {

using nlohmann::json;
using Kind = engine::InputEvent::Kind;

namespace {

// One table serves both directions: InputName writes from it and DecodeStep looks names up in it.
// A new input kind needs a row here, since InputName falls back to "move" for a kind it does not
// find.
constexpr std::pair<Kind, const char*> kInputNames[] = {
    {Kind::PointerMove, "move"}, {Kind::PointerDown, "down"}, {Kind::PointerUp, "up"},      {Kind::KeyDown, "keydown"},
    {Kind::KeyUp, "keyup"},      {Kind::TouchCount, "touches"}, {Kind::FocusLost, "focus"},
};

const char* InputName(Kind k) {
  for (const auto& [kind, name] : kInputNames)
    if (kind == k) return name;
  return "move";
}

// The shortest decimal that reads back as the same float.
double Compact(float v) {
  // Widening 0.1f directly would be written as 0.10000000149011612. Going through the text "0.1"
  // gives the double 0.1, which is written short and still narrows to the same float; if it did
  // not, the plain widened value is used.
  const double d = std::strtod(fmt::format("{}", v).c_str(), nullptr);
  return static_cast<float>(d) == v ? d : static_cast<double>(v);
}

// The stored type is not written separately: DecodeHeader tells an int from a float by the form of
// the number, so 3 comes back as an int and 3.0 as a float.
json EncodeValue(const engine::PrefValue& v) {
  switch (engine::TypeOf(v)) {
    case engine::PrefType::Int:
      return std::get<std::int32_t>(v);
    case engine::PrefType::Float:
      return Compact(std::get<float>(v));  // always written with a point, so it reads back as a float
    case engine::PrefType::String:
      return std::get<std::string>(v);
  }
  return nullptr;
}

json EncodeStep(const Replay::Step& s) {
  // The double braces make an object with one key, not an array. The keys added below also tell
  // the reader the kind of step: "in", "dt", "screen" or "timescale".
  json j = {{"f", s.frame}};
  switch (s.kind) {
    case Replay::Step::Kind::Input: {
      const engine::InputEvent& e = s.input;
      j["in"] = InputName(e.kind);
      if (e.kind == Kind::PointerMove || e.kind == Kind::PointerDown || e.kind == Kind::PointerUp) {
        j["x"] = Compact(e.position.x);
        j["y"] = Compact(e.position.y);
      }
      if (e.kind == Kind::PointerDown || e.kind == Kind::PointerUp) j["b"] = e.button;
      if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) j["k"] = std::string(engine::KeyCodeName(e.key));
      if (e.kind == Kind::TouchCount) j["n"] = e.touchCount;
      break;
    }
    case Replay::Step::Kind::FrameLength:
      j["dt"] = s.sixtieths;
      break;
    case Replay::Step::Kind::Screen:
      j["screen"] = {s.width, s.height};
      break;
    case Replay::Step::Kind::TimeScale:
      j["timescale"] = Compact(s.timeScale);
      break;
  }
  return j;
}

// A number past float's range would read as infinity, which no screen or setting holds
// and which cannot be written back.
bool FitsFloat(double d) { return std::abs(d) <= std::numeric_limits<float>::max(); }

// Reading: every field checked, every failure a ReplayError naming the line.
struct LineReader {
  // Held by reference, so the path must outlive the reader. The line number is raised by
  // ReadReplay before each line is decoded and counts blank lines too, so it matches what an
  // editor shows.
  const std::string& path;
  int line;

  // Never returns, which lets the checks below use a value right after testing it.
  [[noreturn]] void Fail(const std::string& what) const {
    throw ReplayError(fmt::format("{} line {}: {} (the replay is damaged)", path, line, what));
  }
  const json& Field(const json& j, const char* key) const {
    auto it = j.find(key);
    if (it == j.end()) Fail(fmt::format("missing \"{}\"", key));
    return *it;
  }
  // Both bounds are inclusive: with 0..2, the values 0 and 2 pass and 3 fails.
  int64_t Int(const json& j, const char* key, int64_t lo, int64_t hi) const {
    const json& v = Field(j, key);
    if (!v.is_number_integer()) Fail(fmt::format("\"{}\" is not a whole number", key));
    const int64_t n = v.get<int64_t>();
    if (n < lo || n > hi) Fail(fmt::format("\"{}\" is {}, outside {}..{}", key, n, lo, hi));
    return n;
  }
  float Real(const json& j, const char* key) const {
    const json& v = Field(j, key);
    if (!v.is_number()) Fail(fmt::format("\"{}\" is not a number", key));
    // Checked as a double before narrowing: 1e39 is a valid JSON number but lies past the float
    // maximum of about 3.4e38.
    if (!FitsFloat(v.get<double>())) Fail(fmt::format("\"{}\" is too large", key));
    return v.get<float>();
  }
  std::string Text(const json& j, const char* key) const {
    const json& v = Field(j, key);
    if (!v.is_string()) Fail(fmt::format("\"{}\" is not text", key));
    return v.get<std::string>();
  }
};

Replay::Header DecodeHeader(const json& j, const LineReader& r) {
  // Without this mark the file is taken for something else entirely, so the message does not call
  // it a damaged replay.
  const auto mark = j.find("replay");
  if (mark == j.end() || !mark->is_string() || *mark != "bulwark")
    throw ReplayError(fmt::format("{} is not a Bulwark replay", r.path));
  Replay::Header h;
  // Format and version are read before the other fields. A replay from another build may hold
  // different fields, and its player should hear about the version, not about a missing key.
  const int64_t format = r.Int(j, "format", 0, 1 << 20);
  h.version = r.Text(j, "version");
  if (format != Replay::kFormat || h.version != BuildVersion())
    throw ReplayError(fmt::format("{} was recorded by Bulwark {} (replay format {}); this is Bulwark {} (format {}), "
                                  "which plays only its own replays",
                                  r.path, h.version, format, BuildVersion(), Replay::kFormat));
  const json& seed = r.Field(j, "seed");
  // The seed uses all 64 bits, and Int stops at the signed maximum, so it is checked by hand: any
  // non-negative whole number passes.
  if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<int64_t>() >= 0)) r.Fail("bad \"seed\"");
  h.seed = seed.get<uint64_t>();
  h.scene = static_cast<int>(r.Int(j, "scene", 2, 99));
  h.stage = static_cast<int>(r.Int(j, "stage", 1, 1 << 30));
  const json& screen = r.Field(j, "screen");
  // The order of the tests matters: the elements are only looked at once the value is known to be
  // an array of two, and only converted once they are known to be whole numbers.
  if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number_integer() || !screen[1].is_number_integer() ||
      screen[0].get<int>() < 1 || screen[1].get<int>() < 1)
    r.Fail("\"screen\" is not [width, height]");
  h.width = screen[0].get<int>();
  h.height = screen[1].get<int>();
  const json& dev = r.Field(j, "dev");
  if (!dev.is_boolean()) r.Fail("\"dev\" is not true or false");
  h.developerKeys = dev.get<bool>();
  h.player = r.Text(j, "player");
  h.maxSeconds = r.Real(j, "max_seconds");
  const json& prefs = r.Field(j, "prefs");
  if (!prefs.is_object()) r.Fail("\"prefs\" is not an object");
  for (const auto& [key, v] : prefs.items()) {
    if (v.is_number_integer())
      h.prefs.emplace_back(key, static_cast<std::int32_t>(v.get<int64_t>()));
    else if (v.is_number_float() && FitsFloat(v.get<double>()))
      h.prefs.emplace_back(key, v.get<float>());
    else if (v.is_number_float())
      r.Fail(fmt::format("stored value \"{}\" is too large", key));
    else if (v.is_string())
      h.prefs.emplace_back(key, v.get<std::string>());
    else
      r.Fail(fmt::format("stored value \"{}\" is not a number or text", key));
  }
  return h;
}

// The first key found decides the kind, in the order in, dt, screen, timescale. Fields that do not
// belong to that kind keep their defaults.
Replay::Step DecodeStep(const json& j, const LineReader& r) {
  Replay::Step s;
  s.frame = r.Int(j, "f", 1, int64_t{1} << 40);
  if (j.contains("in")) {
    const std::string name = r.Text(j, "in");
    bool known = false;
    for (const auto& [kind, n] : kInputNames)
      if (name == n) {
        s.input.kind = kind;
        known = true;
      }
    if (!known) r.Fail(fmt::format("unknown input \"{}\"", name));
    const Kind k = s.input.kind;
    if (k == Kind::PointerMove || k == Kind::PointerDown || k == Kind::PointerUp)
      s.input.position = {r.Real(j, "x"), r.Real(j, "y")};
    if (k == Kind::PointerDown || k == Kind::PointerUp) s.input.button = static_cast<int>(r.Int(j, "b", 0, 2));
    if (k == Kind::KeyDown || k == Kind::KeyUp) {
      const std::string key = r.Text(j, "k");
      s.input.key = engine::KeyCodeFromName(key);
      // KeyCode::None stands for a name that matches no key, so it is refused here instead of
      // being played as a key press.
      if (s.input.key == engine::KeyCode::None) r.Fail(fmt::format("unknown key \"{}\"", key));
    }
    if (k == Kind::TouchCount) s.input.touchCount = static_cast<int>(r.Int(j, "n", 0, 100));
  } else if (j.contains("dt")) {
    s.kind = Replay::Step::Kind::FrameLength;
    // The reader takes up to 60 sixtieths, a whole second, though RecordingBackend hands out at
    // most 4.
    s.sixtieths = static_cast<int>(r.Int(j, "dt", 1, 60));
  } else if (j.contains("screen")) {
    s.kind = Replay::Step::Kind::Screen;
    const json& v = j["screen"];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer() ||
        v[0].get<int>() < 1 || v[1].get<int>() < 1)
      r.Fail("\"screen\" is not [width, height]");
    s.width = v[0].get<int>();
    s.height = v[1].get<int>();
  } else if (j.contains("timescale")) {
    s.kind = Replay::Step::Kind::TimeScale;
    s.timeScale = r.Real(j, "timescale");
    if (!(s.timeScale >= 0.0f && s.timeScale <= 100.0f)) r.Fail("\"timescale\" is out of range");
  } else {
    r.Fail("a line that is neither input, a frame length, a screen size nor a time scale");
  }
  return s;
}

}  // namespace

// An end frame of 0 counts as a real end; only -1 means there was none. A cut-off replay without
// steps gives 0, so playback runs no frames.
int64_t Replay::lastFrame() const {
  if (endFrame >= 0) return endFrame;
  return steps.empty() ? 0 : steps.back().frame;
}

Replay ReadReplay(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ReplayError(fmt::format("cannot read {}", path));
  Replay replay;
  std::string text;
  LineReader r{path, 0};
  bool haveHeader = false;
  while (std::getline(in, text)) {
    ++r.line;
    if (text.empty()) continue;
    // The last argument turns off exceptions: bad text gives a discarded value, which is handled
    // below together with the line number.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      if (!haveHeader) throw ReplayError(fmt::format("{} is not a Bulwark replay", path));
      // A last line without its newline is one a killed game was writing: the replay ends before it.
      if (in.eof()) break;
      r.Fail("not a JSON object");
    }
    if (!haveHeader) {
      replay.header = DecodeHeader(j, r);
      haveHeader = true;
      continue;
    }
    // The end line must be the last one that is not blank, so a later step or a second end is
    // refused.
    if (replay.endFrame >= 0) r.Fail("a line after the end");
    if (j.contains("end")) {
      replay.endFrame = r.Int(j, "end", 0, int64_t{1} << 40);
      // The steps are already in order, so comparing with the last one covers them all. A step in
      // the end frame itself is allowed.
      if (!replay.steps.empty() && replay.endFrame < replay.steps.back().frame) r.Fail("the end comes before a step");
      continue;
    }
    Replay::Step s = DecodeStep(j, r);
    // Several steps may share a frame, but none may go back: ReplayBackend walks the list once and
    // would skip a step that came late.
    if (!replay.steps.empty() && s.frame < replay.steps.back().frame) r.Fail("frames out of order");
    replay.steps.push_back(s);
  }
  if (!haveHeader) throw ReplayError(fmt::format("{} is empty: not a Bulwark replay", path));
  return replay;
}

// Empties an existing file of that name and writes the header at once, so even a battle cut off
// before its first step leaves a replay that can be read.
ReplayWriter::ReplayWriter(const std::string& path, const Replay::Header& h) : path_(path) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) throw ReplayError(fmt::format("cannot write the replay {}", path));
  json prefs = json::object();
  for (const auto& [key, value] : h.prefs) prefs[key] = EncodeValue(value);
  json j = {{"replay", "bulwark"},     {"format", Replay::kFormat}, {"version", h.version},
            {"seed", h.seed},          {"scene", h.scene},          {"stage", h.stage},
            {"screen", {h.width, h.height}}, {"dev", h.developerKeys}, {"player", h.player},
            {"max_seconds", Compact(h.maxSeconds)}, {"prefs", prefs}};
  Line(j.dump());
}

void ReplayWriter::Add(const Replay::Step& step) { Line(EncodeStep(step).dump()); }

void ReplayWriter::Finish(int64_t endFrame) { Line(json{{"end", endFrame}}.dump()); }

// The newline goes last, so its absence marks a line that was only partly written; ReadReplay
// relies on that to drop a broken last line.
void ReplayWriter::Line(const std::string& text) {
  out_ << text << '\n';
  out_.flush();
}

}  // namespace app
