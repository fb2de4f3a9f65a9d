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
  s.spawnPeriod = root["spawnPeriod"].PositiveNumber();
  s.attackPeriod = root["attackPeriod"].PositiveNumber();
  s.strategyPeriod = root["strategyPeriod"].PositiveNumber();
  s.earlyClock = root["earlyClock"].Number();
  if (s.earlyClock < 0.0f) root["earlyClock"].Fail("must not be negative");
  s.lateStage = root["lateStage"].IntegerAtLeast(1);
  s.stagesPerKind = root["stagesPerKind"].IntegerAtLeast(1);
  engine::JsonField t = root["threshold"];
  std::vector<int> range = t.IntegerList();
  if (range.size() != 2 || range[0] < 0 || range[1] < range[0])
    t.Fail("must be [lowest, highest] with 0 <= lowest <= highest");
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
