// Tweens: world x and rotation over time with the default easing, completion, kill, lifetime.
#include "platform/core/tween.h"

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "test_engine.h"

using namespace engine;

namespace {

// Moves and rotates one object with tweens while stepping the engine frame by frame, then reads
// its transform, the completion callback and IsActive. Each test gets a new engine and object, and
// t is declared first because the object is created in its scene. Durations are in game seconds,
// so 60 frames cover a one-second tween at normal time scale.
class TweenTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  Object* o = Object::Create("O");
};

TEST_F(TweenTest, MoveXEasesOutAndCompletesOnce) {
  o->transform().SetPosition({100, 5, 0});
  int completed = 0;
  Tween::MoveX(o, 0, 1.0f).OnComplete([&] { ++completed; });
  t.Frames(30);  // half the time: OutQuad has covered three quarters
  EXPECT_NEAR(o->transform().position().x, 25.0f, 0.5f);
  EXPECT_FLOAT_EQ(o->transform().position().y, 5);
  // This makes 59 frames, one short of the full second; the next frame must both land on 0 and
  // fire the callback.
  t.Frames(29);
  EXPECT_EQ(completed, 0);
  t.Frames(1);
  EXPECT_FLOAT_EQ(o->transform().position().x, 0);
  EXPECT_EQ(completed, 1);
}

class Mover : public Component {
 public:
  float to = 0;
  bool made = false;
  void Update() override {
    // Update runs every frame, so without this guard a new tween would be made each time.
    if (made) return;
    made = true;
    Tween::MoveX(&gameObject(), to, 1.0f);
  }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameBeginsOnTheNextFrame) {
  o->transform().SetPosition({100, 0, 0});
  o->AddComponent<Mover>()->to = 0;
  t.Frames(1);
  EXPECT_FLOAT_EQ(o->transform().position().x, 100);
  t.Frames(1);
  EXPECT_LT(o->transform().position().x, 100);
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsTheCallback) {
  int completed = 0;
  Tween tw = Tween::MoveX(o, 60, 1.0f).OnComplete([&] { ++completed; });
  t.Frames(20);
  tw.Kill();
  const float x = o->transform().position().x;
  t.Frames(60);
  EXPECT_FLOAT_EQ(o->transform().position().x, x);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(tw.IsActive());

  Tween done = Tween::MoveX(o, 200, 1.0f).OnComplete([&] { ++completed; });
  // Passing true jumps to the end value and runs the callback inside the call, with no frame
  // stepped. The count is 1 because the first tween never completed.
  done.Kill(true);
  EXPECT_FLOAT_EQ(o->transform().position().x, 200);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RotateTakesTheShortestWay) {
  o->transform().SetEulerAngles({0, 350, 0});
  Tween::Rotate(o, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  // Linear easing puts frame 31 at 350 + 20 * 31 / 60, about 360.3 degrees, which is within the
  // 0.6 tolerance of 0.
  t.Frames(31);
  // Half-way the short way round is 0 degrees, not 180.
  EXPECT_NEAR(DeltaAngle(o->transform().eulerAngles().y, 0), 0.0f, 0.6f);
  t.Frames(40);
  EXPECT_NEAR(DeltaAngle(o->transform().eulerAngles().y, 10), 0.0f, 1e-2f);
}

TEST_F(TweenTest, TimeScaleSlowsTweensAndTheTargetsDestructionEndsThem) {
  t.eng.scene().time.timeScale = 0.5f;
  bool completed = false;
  Tween tw = Tween::MoveX(o, 100, 1.0f).OnComplete([&] { completed = true; });
  // At half speed 61 frames are only about 0.51 s of the tween. The 200 after the destruction
  // would be enough to finish it, so a surviving tween would set completed.
  t.Frames(61);
  EXPECT_TRUE(tw.IsActive());
  Object::Destroy(o);
  t.Frames(200);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillTweensOfATarget) {
  Tween a = Tween::MoveX(o, 1, 1);
  Tween b = Tween::Rotate(o, {0, 90, 0}, 1);
  EXPECT_EQ(KillTweens(o), 2);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
}

}  // namespace
