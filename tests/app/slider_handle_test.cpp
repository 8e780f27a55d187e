// A press on any visible part of a slider's handle takes the slider, also where the handle sits at
// either end of its track and half of it lies beyond the travel of its centre: the press moves the
// value and opens no session behind the menu.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/scenario_files.h"

namespace lull {
namespace {

using testing_app::Simulate;

constexpr const char* kSlider = "Canvas/Scroll View/Content/Menu Page/Intro Group/Settings/Difficulty Slider";

// Where the centre of the slider's band sits on the screen, in screen pixels (origin bottom-left),
// and how many screen pixels one canvas unit is.
struct Band {
  float centreX, centreY, halfWidth, pixelsPerUnit;
};

Band FindBand(int width, int height) {
  nlohmann::json probe = {{"screen", {{"width", width}, {"height", height}}},
                          {"steps", {{{"wait", 1.5}}, {{"snapshot", "menu"}}}}};
  const nlohmann::json report = Simulate(probe);
  const nlohmann::json& s = report.at("snapshots").at("menu");
  // The canvas is 1136 units high; the band's world position is in canvas units from the centre.
  const float ppu = static_cast<float>(height) / 1136.f;
  float x = 0, y = 0;
  std::string path = kSlider;
  // Walk up to the canvas adding local positions (every parent below it is scaled 1; the canvas
  // itself sits at the screen centre in pixels).
  while (path != "Canvas") {
    const nlohmann::json& t = s.at(path).at("Transform").at("localPosition");
    x += t[0].get<float>();
    y += t[1].get<float>();
    const size_t cut = path.rfind('/');
    path = path.substr(0, cut);
  }
  const nlohmann::json& rect = s.at(kSlider).at("RectTransform").at("rect");
  const float cx = x + rect[0].get<float>() + rect[2].get<float>() * 0.5f;
  const float cy = y + rect[1].get<float>() + rect[3].get<float>() * 0.5f;
  return {width * 0.5f + cx * ppu, height * 0.5f + cy * ppu, rect[2].get<float>() * 0.5f * ppu, ppu};
}

TEST(SliderHandle, APressOnTheOuterHalfOfTheHandleAtEitherEndTakesTheSlider) {
  struct Shape {
    int width, height;
  };
  for (Shape shape : {Shape{540, 960}, Shape{450, 1050}, Shape{768, 1024}}) {
    const Band band = FindBand(shape.width, shape.height);
    for (int side : {-1, 1}) {
      SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + (side < 0 ? " left" : " right"));
      // Drag the handle to the end, then press a quarter of a handle (34 units) inside the band's
      // edge: the handle's outer half, beyond where its centre can travel.
      const float end = band.centreX + side * (band.halfWidth + 40 * band.pixelsPerUnit);
      const float outer = band.centreX + side * (band.halfWidth - 8 * band.pixelsPerUnit);
      const float inward = outer - side * 60 * band.pixelsPerUnit;
      nlohmann::json scenario = {{"screen", {{"width", shape.width}, {"height", shape.height}}},
                                 {"steps",
                                  {{{"wait", 1.5}},
                                   {{"press", {band.centreX, band.centreY}}},
                                   {{"move", {end, band.centreY}}, {"seconds", 0.4}},
                                   {{"release", true}},
                                   {{"wait", 0.5}},
                                   {{"snapshot", "at_end"}},
                                   {{"press", {outer, band.centreY}}},
                                   {{"wait", 0.3}},
                                   {{"move", {inward, band.centreY}}, {"seconds", 0.4}},
                                   {{"snapshot", "held"}},
                                   {{"wait", 1.5}},
                                   {{"release", true}},
                                   {{"wait", 2.5}}}}};
      const nlohmann::json report = Simulate(scenario);
      const nlohmann::json& atEnd = report.at("snapshots").at("at_end").at(kSlider).at("Slider");
      const nlohmann::json& held = report.at("snapshots").at("held").at(kSlider).at("Slider");
      EXPECT_FLOAT_EQ(atEnd.at("normalizedValue").get<float>(), side < 0 ? 0.f : 1.f);
      EXPECT_TRUE(held.at("isPressed").get<bool>());
      EXPECT_NE(held.at("normalizedValue").get<float>(), atEnd.at("normalizedValue").get<float>());
      for (const nlohmann::json& event : report.at("analytics"))
        EXPECT_NE(event.value("event", ""), "session_start") << "a press on the handle opened a session";
    }
  }
}

}  // namespace
}  // namespace lull
