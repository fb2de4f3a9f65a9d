/*
 * Runs the screenshot command inside the test process on a small demo scene and judges the written
 * PNGs by counting pixels of a colour in boxes of the picture. The fixture registers the scene as
 * number 1 and makes a directory; a test fills in options, captures, reads the file back and
 * counts. Boxes are given as fractions, so one box fits pictures of different sizes. The scene
 * registry and the screen size are static, so the fixture resets both when a test ends. The last
 * two tests need no scene and only check how sizes and timed keys are parsed.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ScreenshotCommand.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "platform/render/DemoScene.h"

namespace {

namespace fs = std::filesystem;

struct Png {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
  // RGB at (x, y) with y down from the top, as the file stores it.
  const unsigned char* At(int x, int y) const { return data.get() + (static_cast<size_t>(y) * width + x) * 3; }
};

// A file that cannot be decoded leaves data null, and callers assert on it before they use At,
// which checks neither the pointer nor the coordinates.
Png Read(const fs::path& file) {
  Png png;
  int channels = 0;
  png.data.reset(stbi_load(file.c_str(), &png.width, &png.height, &channels, 3));
  return png;
}

// Counts pixels in a box of the picture (fractions of its size, y down) that pass `test`.
template <class Test>
int Count(const Png& png, float x0, float y0, float x1, float y1, Test test) {
  int n = 0;
  for (int y = static_cast<int>(y0 * png.height); y < static_cast<int>(y1 * png.height); ++y)
    for (int x = static_cast<int>(x0 * png.width); x < static_cast<int>(x1 * png.width); ++x)
      n += test(png.At(x, y)[0], png.At(x, y)[1], png.At(x, y)[2]) ? 1 : 0;
  return n;
}

bool Blueish(int r, int g, int b) { return b > 110 && b > r + 60 && b > g + 20; }
// The gaps between channels tell orange from its neighbours: (200, 130, 60) passes, while yellow
// (230, 210, 50) fails r > g + 30 and white fails both gaps.
bool Orangeish(int r, int g, int b) { return r > 150 && r > g + 30 && g > b + 30; }
bool White(int r, int g, int b) { return r > 220 && g > 220 && b > 220; }

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::SceneManager::ClearRegistry();
    // The registered builder holds a pointer to this fixture and uses its demo_, so the entry must
    // not outlive the test; TearDown clears the registry before the fixture goes away.
    engine::SceneManager::Register(1, "demo", [this](engine::Scene& s) { demo_.Build(s); });
    // The process id keeps test processes that run side by side out of each other's directory.
    dir_ = fs::temp_directory_path() / ("bulwark-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    engine::SceneManager::ClearRegistry();
    engine::Screen::SetSize(540, 960);
    // BULWARK_KEEP_SHOTS=DIR keeps the pictures for a look.
    if (const char* keep = std::getenv("BULWARK_KEEP_SHOTS"))
      fs::copy(dir_, keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    // Has to stay after the copy above, which reads from this directory.
    fs::remove_all(dir_);
  }
  // Width and height keep their defaults here; the first test expects those to give 540 by 960.
  app::ScreenshotOptions Options(const std::string& name) {
    app::ScreenshotOptions o;
    o.out = (dir_ / name).string();
    o.scene = 1;
    o.seconds = 0.5;
    o.gameDataDir = testing_support::GameDataDir();
    return o;
  }

  testing_support::DemoScene demo_;
  fs::path dir_;
};

TEST_F(ScreenshotTest, ShowsBothSidesColoursOnTheFieldAndTextInTheHud) {
  app::ScreenshotOptions o = Options("field.png");
  std::string error;
  ASSERT_EQ(app::ScreenshotCommand::Capture(o, error), 0) << error;
  Png png = Read(o.out);
  ASSERT_TRUE(png.data) << "not a PNG: " << o.out;
  ASSERT_EQ(png.width, 540);
  ASSERT_EQ(png.height, 960);
  // Not blank: the field is mostly not the sky colour, and many colours show.
  const unsigned char* corner = png.At(png.width / 2, png.height / 2);
  // The yardstick is the pixel in the middle of the picture, and the three channel differences are
  // added up. Against (60, 120, 60), a pixel of (75, 130, 70) differs by 15 + 10 + 10 = 35 and
  // counts; a picture of one flat colour would give 0.
  EXPECT_GT(Count(png, 0, 0.2f, 1, 0.8f, [&](int r, int g, int b) {
              return std::abs(r - corner[0]) + std::abs(g - corner[1]) + std::abs(b - corner[2]) > 30;
            }),
            1000);
  // The player's side near the bottom of the field, the enemy's near the top.
  EXPECT_GT(Count(png, 0, 0.45f, 1, 0.85f, Blueish), 300);
  EXPECT_GT(Count(png, 0, 0.12f, 1, 0.45f, Orangeish), 200);
  // White letters on the dark top bar.
  EXPECT_GT(Count(png, 0.1f, 0.0f, 0.9f, 0.08f, White), 200);
  // Dark letters on the light button.
  EXPECT_GT(Count(png, 0.3f, 0.82f, 0.7f, 0.95f, [](int r, int g, int b) { return r < 90 && g < 90 && b < 90; }), 100);
}

TEST_F(ScreenshotTest, SameSeedAndTimeGiveTheSamePictureAndTheHudScalesWithTheSize) {
  app::ScreenshotOptions a = Options("a.png"), b = Options("b.png"), big = Options("big.png");
  big.width = 1080;
  big.height = 1920;
  std::string error;
  ASSERT_EQ(app::ScreenshotCommand::Capture(a, error), 0) << error;
  ASSERT_EQ(app::ScreenshotCommand::Capture(b, error), 0) << error;
  ASSERT_EQ(app::ScreenshotCommand::Capture(big, error), 0) << error;
  Png pa = Read(a.out), pb = Read(b.out), pbig = Read(big.out);
  ASSERT_TRUE(pa.data && pb.data && pbig.data);
  // Decoded pixels are compared, not file bytes, so only the image itself matters: 540 * 960 * 3 =
  // 1,555,200 bytes.
  EXPECT_EQ(0, std::memcmp(pa.data.get(), pb.data.get(), static_cast<size_t>(pa.width) * pa.height * 3));
  ASSERT_EQ(pbig.width, 1080);
  int small = Count(pa, 0.1f, 0.0f, 0.9f, 0.08f, White), large = Count(pbig, 0.1f, 0.0f, 0.9f, 0.08f, White);
  // With 300 letter pixels in the small picture, the large one must have between 901 and 1499.
  // Text that kept its pixel size would stay near 300 and fail.
  EXPECT_GT(large, small * 3);  // twice the size each way: about four times the letter pixels
  EXPECT_LT(large, small * 5);
}

TEST_F(ScreenshotTest, AMissingSceneOrAnUnwritableFileIsAnError) {
  app::ScreenshotOptions o = Options("x.png");
  // SetUp clears the registry and registers only number 1, so 7 is unknown.
  o.scene = 7;
  std::string error;
  EXPECT_EQ(app::ScreenshotCommand::Capture(o, error), 1);
  EXPECT_NE(error.find("no scene 7"), std::string::npos);
  // Fresh options bring back scene 1, and SetUp never makes missing-dir, so this time the path is
  // what fails.
  o = Options("missing-dir/x.png");
  EXPECT_EQ(app::ScreenshotCommand::Capture(o, error), 1);
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(ScreenshotSizeTest, ParsesWidthByHeightAndRejectsTheRest) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {{"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"540", false, 0, 0},
               {"540x", false, 0, 0},       {"0x960", false, 0, 0},         {"540x960x2", false, 0, 0},
               {"axb", false, 0, 0},        {"540x960 ", false, 0, 0}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(app::ScreenshotCommand::ParseSize(c.text, w, h), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h)) << c.text;
  }
}

TEST(ScreenshotKeyTest, ParsesKeyAtSecondsAndRejectsUnknownKeysAndTimes) {
  struct Case {
    const char* text;
    bool ok;
    const char* key;
    double seconds;
  } cases[] = {{"C@6", true, "C", 6.0},   {"Space@0.5", true, "Space", 0.5}, {"C", false, "", 0},
               {"@6", false, "", 0},      {"Banana@6", false, "", 0},        {"C@-1", false, "", 0},
               {"C@six", false, "", 0},   {"C@6s", false, "", 0}};
  for (const Case& c : cases) {
    std::string key;
    double t = 0.0;
    EXPECT_EQ(app::ScreenshotCommand::ParseKeyAt(c.text, key, t), c.ok) << c.text;
    // Comparing doubles exactly is fine here because 6.0 and 0.5 have exact binary forms.
    if (c.ok) EXPECT_EQ(std::make_pair(key, t), std::make_pair(std::string(c.key), c.seconds)) << c.text;
  }
}

}  // namespace
