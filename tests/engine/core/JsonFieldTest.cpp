/*
 * Pins down the full text of JsonField's errors and the values its readers return. Each error case
 * pairs a JSON text with a small function that asks for something the text does not hold; ErrorOf
 * parses the text, runs the function and returns the DataError's message, which names the file,
 * the path to the field and what was expected. The second test covers reads that succeed, a
 * default for a missing field among them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/DataError.h"
#include "engine/core/JsonField.h"

using namespace engine;

namespace {

std::string ErrorOf(const std::string& text, void (*use)(const JsonField&)) {
  const std::string file = "data/test.json";
  // Outside the try, so a case whose JSON does not parse fails the test instead of passing for a
  // field error.
  nlohmann::json doc = JsonField::ParseText(text, file);
  try {
    use(JsonField(doc, file));
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

TEST(JsonFieldTest, ErrorsNameFileFieldAndExpectation) {
  struct Case {
    const char* text;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*use)(const JsonField&);
    const char* message;
  } cases[] = {
      {R"({"tower":{"health":"lots"}})", [](const JsonField& n) { n["tower"]["health"].Number(); },
       "data/test.json: tower.health: expected a number (got \"lots\")"},
      {R"({"tower":{}})", [](const JsonField& n) { n["tower"]["health"].Number(); },
       "data/test.json: tower.health: missing"},
      {R"({"lanes":[1,2]})", [](const JsonField& n) { n["lanes"].At(2).Integer(); },
       "data/test.json: lanes[2]: missing (the array has 2 items)"},
      {R"({"pos":[1,2]})", [](const JsonField& n) { n["pos"].Vec3(); }, "data/test.json: pos: expected [x, y, z] (got [1,2])"},
      {R"({"n":2.5})", [](const JsonField& n) { n["n"].Integer(); }, "data/test.json: n: expected a whole number (got 2.5)"},
      {R"({"n":4294967296})", [](const JsonField& n) { n["n"].Integer(); },
       "data/test.json: n: expected a whole number that fits in 32 bits (got 4294967296)"},
      {R"({"c":[2,0,0]})", [](const JsonField& n) { n["c"].Colour(); }, "data/test.json: c[0]: must lie within 0..1 (got 2)"},
      {R"({"n":1e300})", [](const JsonField& n) { n["n"].Number(); },
       "data/test.json: n: expected a finite number, at most 1e30 in size (got 1e+300)"},
      {R"({"n":-3})", [](const JsonField& n) { n["n"].IntegerIn(0, 10); },
       "data/test.json: n: expected a whole number from 0 to 10 (got -3)"},
      {R"({"n":0.5})", [](const JsonField& n) { n["n"].NumberIn(1.0f, 2.5f); },
       "data/test.json: n: expected a number from 1 to 2.5 (got 0.5)"},
      {R"({"a":1,"typo":2})", [](const JsonField& n) { n.AllowOnly({"a"}); }, "data/test.json: typo: unknown field (got 2)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text, c.use), c.message);
  EXPECT_THROW(JsonField::ParseText("{\"a\":", "x.json"), DataError);
  // Well-formed as a number but far beyond the range of a double; this too has to surface as a
  // DataError.
  EXPECT_THROW(JsonField::ParseText("{\"a\": 6E5640}", "x.json"), DataError);
  EXPECT_THROW(JsonField::ReadFile("/nonexistent/file.json"), DataError);
}

TEST(JsonFieldTest, ReadsVectorsColoursAndDefaults) {
  const std::string file = "x.json";
  nlohmann::json doc = JsonField::ParseText(R"({"p":[1,2,3],"c":"#ff8000","l":[4,5]})", file);
  JsonField n(doc, file);
  EXPECT_EQ(n["p"].Vec3(), Vector3(1, 2, 3));
  EXPECT_EQ(n.Number("missing", 4.5f), 4.5f);
  // Green is the second component: hex 80 is 128, so about 0.502.
  EXPECT_NEAR(n["c"].Colour().y, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(n["l"].IntegerList(), (std::vector<int>{4, 5}));
}

}  // namespace
