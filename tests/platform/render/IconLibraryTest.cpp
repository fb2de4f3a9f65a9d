/*
 * Checks the shipped icon art and the parser's error messages. The first test loads the real
 * icons.json from the content directory and looks icons up by name. The second hands short broken
 * JSON texts straight to Parse and reads the message of the DataError that comes back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/DataError.h"
#include "platform/render/IconLibrary.h"
#include "support/ContentDir.h"

namespace {

std::string DataDir() { return testing_support::ContentDir(); }

TEST(IconLibraryTest, EverySoldierKindAndSkillHasItsArt) {
  const platform::IconLibrary icons = platform::IconLibrary::Load(DataDir() + "/icons.json");
  // Makes the names soldier0 to soldier4 and skill0 to skill4.
  for (const char* kind : {"soldier", "skill"})
    for (int i = 0; i < 5; ++i) {
      const std::string name = kind + std::to_string(i);
      const platform::IconLibrary::Icon* icon = icons.Find(name);
      // An ASSERT, since the next check dereferences the pointer.
      ASSERT_NE(icon, nullptr) << name;
      EXPECT_GE(icon->shapes.size(), 3u) << name;  // a picture, not a blob
    }
  EXPECT_EQ(icons.Find("rounded"), nullptr);  // plain sprites keep their shapes
}

TEST(IconLibraryTest, BadShapesNameTheFileAndTheField) {
  struct Case {
    const char* json;
    const char* mentions;
  } cases[] = {
      {R"({"a": {"shapes": []}})", "a.shapes"},
      {R"({"a": {"shapes": [{"poly": [[0, 0], [50, 50], [100, 0], [50, 20]], "color": "#FFFFFF"}]}})",
       "convex"},
      {R"({"a": {"shapes": [{"poly": [[0, 0], [150, 0], [0, 10]], "color": "#FFFFFF"}]}})",
       "a.shapes[0].poly[1]"},
      {R"({"a": {"shapes": [{"circle": [1, 2], "color": "#FFFFFF"}]}})", "a.shapes[0].circle"},
      {R"({"a": {"shapes": [{"star": [1, 2], "color": "#FFFFFF"}]}})", "star"},
      {R"({"a": {"shapes": [{"line": [[0, 0], [9, 9]]}]}})", "color"},
  };
  for (const Case& c : cases) {
    try {
      // The second argument is the name the message has to repeat.
      platform::IconLibrary::Parse(c.json, "icons.json");
      // Reached only if Parse returns, so a bad document that loads is a failure too.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("icons.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
