/*
 * Feeds short JSON texts to the data reader and checks both the values it returns and the exact
 * start of its error messages, which carry the file name and the path to the field.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/DataNode.h"

using namespace engine;

namespace {

// Parsing and reading are both inside the try, so broken JSON and a wrong field are caught alike.
// Without an error the result is empty, which matches none of the expected messages.
std::string ErrorOf(const std::string& text, void (*use)(const DataNode&)) {
  try {
    use(DataNode::Parse(text, "data/test.json"));
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

TEST(DataNodeTest, ErrorsNameFileFieldAndExpectation) {
  struct Case {
    const char* text;
    void (*use)(const DataNode&);
    const char* message;
  } cases[] = {
      {R"({"tower":{"health":"lots"}})", [](const DataNode& n) { n["tower"]["health"].Float(); },
       "data/test.json: tower.health: expected a number"},
      {R"({"tower":{}})", [](const DataNode& n) { n["tower"]["health"].Float(); },
       "data/test.json: tower.health: missing"},
      {R"({"lanes":[1,2]})", [](const DataNode& n) { n["lanes"][2].Int(); },
       "data/test.json: lanes[2]: missing (the array has 2 items)"},
      {R"({"pos":[1,2]})", [](const DataNode& n) { n["pos"].Vec3(); },
       "data/test.json: pos: expected an array of 3 numbers [x, y, z]"},
      {R"({"n":2.5})", [](const DataNode& n) { n["n"].Int(); }, "data/test.json: n: expected a whole number"},
      {R"({"c":[2,0,0]})", [](const DataNode& n) { n["c"].Color(); },
       "data/test.json: c[0]: expected a number from 0 to 1, not 2"},
      {R"({"a":)", [](const DataNode& n) {}, "data/test.json: not valid JSON"},
  };
  // Searching backwards from position 0 can match just at the start, so this is a prefix test and
  // a message may go on with more detail.
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text, c.use).rfind(c.message, 0), 0u) << ErrorOf(c.text, c.use);
}

TEST(DataNodeTest, ReadsValuesDefaultsAndColours) {
  DataNode n = DataNode::Parse(R"({"p":[1,2,3],"c":"#ff8000","k":{"b":1,"a":2}})", "x.json");
  EXPECT_EQ(n["p"].Vec3(), Vector3(1, 2, 3));
  EXPECT_EQ(n.Float("missing", 4.5f), 4.5f);
  // The second pair of hex digits, 80, is 128 out of 255.
  EXPECT_NEAR(n["c"].Color().y, 128 / 255.0f, 1e-6f);
  // Keys come in the order of the text, not sorted.
  EXPECT_EQ(n["k"].Keys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_THROW(DataNode::LoadFile("/nonexistent/file.json"), DataError);
}

}  // namespace
