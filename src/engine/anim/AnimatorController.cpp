/*
 * Turns the JSON description of an animator into an AnimatorController whose names are already
 * resolved to indices. The reader goes through parameters, states, the default state and then
 * transitions, and that order matters: conditions are stored as parameter indices and transitions
 * as state indices, so both tables must be filled first. Bad fields end in JsonField's Fail, and
 * the code after such a call relies on it not returning. Load keeps finished controllers in a
 * cache shared by path, while Parse builds a new one on each call.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "engine/core/DataError.h"
#include "engine/core/JsonField.h"

namespace engine {

namespace {
// A function-local static is built on first use, so a Load made during another file's static
// initialization still finds a constructed map. Keys are the path strings exactly as given, so two
// spellings of one path make two entries.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}

// The words match the "type" spellings accepted by ReadParameters, so an error message shows what
// the author of the JSON wrote.
const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "";
}
}  // namespace

// Stays outside the unnamed namespace because AnimatorController befriends
// engine::AnimatorControllerReader; a class of that name in the unnamed namespace would be a
// different one, without access to the private fields.
class AnimatorControllerReader {
 public:
  static std::shared_ptr<const AnimatorController> Read(const nlohmann::json& doc, const std::string& source) {
    auto c = std::make_shared<AnimatorController>();
    JsonField root(doc, source);
    root.AllowOnly({"name", "parameters", "defaultState", "states", "transitions"});
    // Without a "name" the controller takes the stem of its source: "animators/guard.json" gives
    // "guard".
    c->name_ = root.String("name", std::filesystem::path(source).stem().string());
    if (root.Has("parameters")) ReadParameters(*c, root["parameters"]);
    ReadStates(*c, root["states"]);
    if (root.Has("defaultState")) {
      JsonField f = root["defaultState"];
      // When the field is absent the index stays 0, the first state in the file, which exists
      // because ReadStates refuses an empty list.
      c->defaultState_ = c->FindState(f.String());
      if (c->defaultState_ < 0) f.Fail(fmt::format("no state named \"{}\"", f.String()));
    }
    // One list per state has to exist before ReadTransitions indexes byState_ by source state. It
    // is sized even when the file has no transitions, so transitionsFrom() works for every state
    // index.
    c->byState_.resize(c->states_.size());
    if (root.Has("transitions")) ReadTransitions(*c, root["transitions"]);
    return c;
  }

 private:
  static void ReadParameters(AnimatorController& c, const JsonField& list) {
    for (size_t i = 0; i < list.Size(); ++i) {
      JsonField p = list.At(i);
      p.AllowOnly({"name", "type", "default"});
      AnimatorParameter param;
      param.name = p["name"].String();
      // The new parameter is appended at the end of the loop body, so this lookup sees just the
      // earlier entries and a hit means a duplicate.
      if (c.FindParameter(param.name) >= 0) p["name"].Fail(fmt::format("a second parameter named \"{}\"", param.name));
      JsonField type = p["type"];
      std::string t = type.String();
      if (t == "bool") {
        param.type = AnimatorParameterType::Bool;
        // Values of all types share one int field, so true becomes 1 and false 0; ReadCondition
        // encodes bools the same way.
        param.defaultValue = p.Boolean("default", false) ? 1 : 0;
      } else if (t == "int") {
        param.type = AnimatorParameterType::Int;
        param.defaultValue = p.Integer("default", 0);
      } else if (t == "trigger") {
        param.type = AnimatorParameterType::Trigger;
        if (p.Has("default")) p["default"].Fail("a trigger has no default");
      } else {
        type.Fail(fmt::format("\"{}\" is not bool, int or trigger", t));
      }
      c.parameters_.push_back(std::move(param));
    }
  }

  static void ReadStates(AnimatorController& c, const JsonField& list) {
    if (list.Size() == 0) list.Fail("a controller needs at least one state");
    for (size_t i = 0; i < list.Size(); ++i) {
      JsonField s = list.At(i);
      s.AllowOnly({"name", "length", "speed", "loop", "events"});
      AnimatorState state;
      state.name = s["name"].String();
      // StateRef turns "any" into kAnyState before it looks at state names, so a state called that
      // could not be named as a source.
      if (state.name == "any") s["name"].Fail("\"any\" is reserved for transitions from any state");
      if (c.FindState(state.name) >= 0) s["name"].Fail(fmt::format("a second state named \"{}\"", state.name));
      state.length = s["length"].Number();
      // A clip shorter than a millisecond would wrap thousands of times a frame.
      if (!(state.length >= 0.001f && state.length <= 3600.0f)) s["length"].Fail("must be from 0.001 to 3600 s");
      state.speed = s.Number("speed", 1.0f);
      // Written as a negated range so that a NaN, which fails every comparison, is refused as
      // well.
      if (!(state.speed >= 0.0f && state.speed <= 100.0f)) s["speed"].Fail("must be from 0 to 100");
      state.loop = s.Boolean("loop", false);
      if (s.Has("events")) {
        JsonField events = s["events"];
        for (size_t e = 0; e < events.Size(); ++e) {
          JsonField ev = events.At(e);
          ev.AllowOnly({"name", "time"});
          AnimationEventKey key{ev["name"].String(), ev["time"].Number()};
          if (key.name.empty()) ev["name"].Fail("must not be empty");
          // Both ends are allowed: a clip of 0.8 s accepts events at 0 and at 0.8. The length must
          // therefore be read and checked before the events.
          if (key.time < 0.0f || key.time > state.length)
            ev["time"].Fail(fmt::format("must lie within the clip (0 to {} s)", state.length));
          state.events.push_back(std::move(key));
        }
        // The file may list events in any order. The stable sort puts them in time order and
        // leaves events with equal times in file order.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
      }
      c.states_.push_back(std::move(state));
    }
  }

  // Resolves a state name to its index. allowAny is set for "from" but not for "to", since a
  // transition needs a definite target. The "any" case must come before the lookup because
  // kAnyState is -1, the same value FindState returns for an unknown name.
  static int StateRef(const AnimatorController& c, const JsonField& f, bool allowAny) {
    std::string name = f.String();
    if (allowAny && name == "any") return AnimatorTransition::kAnyState;
    int index = c.FindState(name);
    if (index < 0) f.Fail(fmt::format("no state named \"{}\"", name));
    return index;
  }

  static void ReadTransitions(AnimatorController& c, const JsonField& list) {
    for (size_t i = 0; i < list.Size(); ++i) {
      JsonField t = list.At(i);
      t.AllowOnly({"from", "to", "conditions", "exitTime", "blend", "canTransitionToSelf"});
      AnimatorTransition tr;
      tr.from = StateRef(c, t["from"], true);
      tr.to = StateRef(c, t["to"], false);
      if (t.Has("exitTime")) {
        tr.hasExitTime = true;
        tr.exitTime = t["exitTime"].Number();
        // The exit time is in clip lengths, not seconds, and may exceed 1: 2.5 on a clip of 0.8 s
        // is 2 s of clip time, halfway through the third loop.
        if (!(tr.exitTime >= 0.0f && tr.exitTime <= 1000.0f)) t["exitTime"].Fail("must be from 0 to 1000");
      }
      tr.blend = t.Number("blend", 0.0f);
      if (!(tr.blend >= 0.0f && tr.blend <= 60.0f)) t["blend"].Fail("must be from 0 to 60 s");
      tr.canTransitionToSelf = t.Boolean("canTransitionToSelf", false);
      if (t.Has("conditions")) {
        JsonField conds = t["conditions"];
        for (size_t k = 0; k < conds.Size(); ++k) tr.conditions.push_back(ReadCondition(c, conds.At(k)));
      }
      // With neither a condition nor an exit time, nothing would hold the transition back.
      if (tr.conditions.empty() && !tr.hasExitTime) t.Fail("needs conditions or an exit time");
      // Taken before the push_back below, so it is the position this transition is about to get.
      // With sources any, state 0, any, the result is anyTransitions_ {0, 2} and byState_[0] {1}.
      // Indices stay valid while transitions_ grows, where pointers would not.
      int index = static_cast<int>(c.transitions_.size());
      if (tr.from == AnimatorTransition::kAnyState)
        c.anyTransitions_.push_back(index);
      else
        c.byState_[static_cast<size_t>(tr.from)].push_back(index);
      c.transitions_.push_back(std::move(tr));
    }
  }

  // The parameter's type decides which modes and value are accepted, so it is looked up first. For
  // an int parameter at index 2, mode "greater" with value 3 becomes {2, Greater, 3}.
  static AnimatorCondition ReadCondition(const AnimatorController& c, const JsonField& f) {
    f.AllowOnly({"parameter", "mode", "value"});
    JsonField pf = f["parameter"];
    AnimatorCondition cond;
    cond.parameter = c.FindParameter(pf.String());
    if (cond.parameter < 0) pf.Fail(fmt::format("no parameter named \"{}\"", pf.String()));
    const AnimatorParameter& p = c.parameters_[static_cast<size_t>(cond.parameter)];
    if (p.type == AnimatorParameterType::Trigger) {
      if (f.Has("value")) f["value"].Fail("a trigger condition has no value");
      if (f.Has("mode") && f["mode"].String() != "set") f["mode"].Fail("a trigger condition's mode is \"set\"");
      // A trigger has a single possible test, so "mode" may be left out and the value stays 0.
      cond.mode = AnimatorConditionMode::TriggerSet;
      return cond;
    }
    std::string mode = f.String("mode", "equals");
    if (mode == "equals") {
      cond.mode = AnimatorConditionMode::Equals;
    } else if (mode == "notEqual") {
      cond.mode = AnimatorConditionMode::NotEqual;
    } else if (mode == "greater" && p.type == AnimatorParameterType::Int) {
      cond.mode = AnimatorConditionMode::Greater;
    } else if (mode == "less" && p.type == AnimatorParameterType::Int) {
      cond.mode = AnimatorConditionMode::Less;
    } else {
      // An absent "mode" has become "equals" and matched above, so the field exists whenever this
      // is reached. Ordering modes on a bool parameter end here too.
      f["mode"].Fail(fmt::format("\"{}\" does not apply to the {} parameter \"{}\"", mode, TypeName(p.type), p.name));
    }
    JsonField v = f["value"];
    cond.value = p.type == AnimatorParameterType::Bool ? (v.Boolean() ? 1 : 0) : v.Integer();
    return cond;
  }
};

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // If reading throws, nothing has been put in the cache, and the next Load of the path tries the
  // file again.
  auto controller = AnimatorControllerReader::Read(JsonField::ReadFile(path), path);
  cache.emplace(path, controller);
  return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& jsonText,
                                                                    const std::string& source) {
  return AnimatorControllerReader::Read(JsonField::ParseText(jsonText, source), source);
}

// Drops just the cache's own references. Animators keep the controllers they hold, and a later
// Load reads the file again into a separate object.
void AnimatorController::ClearCache() { Cache().clear(); }

// A linear scan with exact comparison; the reader refuses duplicate names, so the first match is
// the only one.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
