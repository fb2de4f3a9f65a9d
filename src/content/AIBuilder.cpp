#include "content/AIBuilder.h"

#include "engine/core/JsonField.h"
#include "engine/core/Scene.h"

namespace content {

game::AIControl::Settings LoadAISettings(const std::string& dataDir) {
  const std::string file = dataDir + "/ai.json";
  nlohmann::json doc = engine::JsonField::ReadFile(file);
  engine::JsonField root(doc, file);
  root.AllowOnly({"spawnPeriod", "attackPeriod", "strategyPeriod", "earlyClock", "lateStage", "stagesPerKind",
                  "threshold"});
  game::AIControl::Settings s;
  // Periods of at least a frame and at most an hour: shorter would spin, longer never acts.
  s.spawnPeriod = root["spawnPeriod"].NumberIn(0.02f, 3600.0f);
  s.attackPeriod = root["attackPeriod"].NumberIn(0.02f, 3600.0f);
  s.strategyPeriod = root["strategyPeriod"].NumberIn(0.02f, 3600.0f);
  s.earlyClock = root["earlyClock"].NumberIn(0.0f, 3600.0f);
  s.lateStage = root["lateStage"].IntegerAtLeast(1);
  s.stagesPerKind = root["stagesPerKind"].IntegerAtLeast(1);
  // Before the late stage the opponent draws among stage / stagesPerKind + 2 kinds: that count
  // must stay within the five kinds there are.
  if ((s.lateStage - 1) / s.stagesPerKind + 2 > game::AIControl::kKinds)
    root["lateStage"].Fail("must be at most 3 x stagesPerKind + 1, or the opponent would draw a kind that does not exist (got " +
                           std::to_string(s.lateStage) + ")");
  engine::JsonField t = root["threshold"];
  if (t.Size() != 2) t.Fail("must be [lowest, highest]");
  std::vector<int> range = t.IntegerList();
  if (range[0] < 0 || range[1] < range[0] || range[1] > 1000)
    t.Fail("must be [lowest, highest] with 0 <= lowest <= highest <= 1000");
  s.thresholdMin = range[0];
  s.thresholdMax = range[1];
  return s;
}

engine::GameObject& BuildAIControl(engine::Scene& scene, const std::string& dataDir) {
  game::AIControl::Settings settings = LoadAISettings(dataDir);
  engine::GameObject& go = scene.CreateGameObject("AIControl");
  go.AddComponent<game::AIControl>().settings = settings;
  return go;
}

}  // namespace content
