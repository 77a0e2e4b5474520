// The background drift: from the camera's own colour in a straight line towards a random dark
// target at fadeSpeed colour units a second, arriving exactly, then on to a new target.
#include "music/change_colour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "music_fixture.h"
#include "platform/scene3d/camera.h"

namespace music_test {
namespace {

float Distance(const engine::Color& a, const engine::Color& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

class ChangeColourTest : public MusicFixture {
 protected:
  ChangeColour* Build(float fadeSpeed, engine::Color start) {
    engine::BuildScope build(eng.scene());
    engine::Object* o = engine::Object::Create("Camera");
    camera = o->AddComponent<engine::Camera>();
    camera->backgroundColor = start;
    auto* colour = o->AddComponent<ChangeColour>();
    colour->cam = camera;
    colour->fadeSpeed = fadeSpeed;
    return colour;
  }
  engine::Camera* camera = nullptr;
};

TEST_F(ChangeColourTest, MovesInAStraightLineAtItsSpeedAndArrivesExactly) {
  const engine::Color start{0.9f, 0.8f, 0.7f, 0.5f};
  ChangeColour* colour = Build(6.0f, start);  // a tenth of a colour unit a frame
  Frame();
  const engine::Color target = colour->targetColor;
  const float total = Distance(start, target);
  ASSERT_GT(total, 0.3f);  // the start is brighter than any target

  // Each frame a tenth closer, on the line from the start to the target, at full alpha.
  for (int frame = 1; Distance(camera->backgroundColor, target) > 1e-6f; ++frame) {
    ASSERT_LT(frame, 30);
    const engine::Color now = camera->backgroundColor;
    const float moved = std::min(0.1f * static_cast<float>(frame), total);
    EXPECT_NEAR(Distance(start, now), moved, 1e-4f);
    EXPECT_NEAR(Distance(now, target), total - moved, 1e-4f);
    EXPECT_EQ(now.a, 1.0f);
    Frame();
  }
  EXPECT_EQ(camera->backgroundColor, target);
  EXPECT_EQ(colour->targetColor, target);

  // Arrived: the next frame only picks a new target, and the one after sets off towards it.
  Frame();
  EXPECT_EQ(camera->backgroundColor, target);
  const engine::Color next = colour->targetColor;
  EXPECT_NE(next, target);
  Frame();
  EXPECT_NEAR(Distance(camera->backgroundColor, target), std::min(0.1f, Distance(target, next)),
              1e-4f);
}

TEST_F(ChangeColourTest, TargetsAreDarkOpaqueAndVaried) {
  ChangeColour* colour = Build(1000.0f, engine::Color::Black());  // arrives every other frame
  std::set<std::tuple<float, float, float>> seen;
  for (int i = 0; i < 80; ++i) {
    Frame();
    const engine::Color t = colour->targetColor;
    for (float c : {t.r, t.g, t.b}) {
      EXPECT_GE(c, 0.0f);
      EXPECT_LE(c, 0.5f);
    }
    EXPECT_EQ(t.a, 1.0f);
    seen.insert({t.r, t.g, t.b});
  }
  EXPECT_GE(seen.size(), 30u);
}

}  // namespace
}  // namespace music_test
