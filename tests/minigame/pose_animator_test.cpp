// The pose animator: sampling a clip, playing it on game time from a trigger and ending at rest,
// restarting on a second trigger, ignoring unknown triggers, and resting when hidden.
#include "minigame/pose_animator.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "test_engine.h"

namespace {

using engine::Ease;
using engine::Vec2;

constexpr float FRAME = 1.0f / 60.0f;
constexpr Vec2 REST{100.0f, 50.0f};
constexpr float REST_ANGLE = 4.0f;

// Out to (40, -20), 10 degrees and twice the size in half a second, back in the next half.
PoseClip Kick() {
  PoseClip clip;
  clip.trigger = "kick";
  clip.keys = {
      {0.0f, {0.0f, 0.0f}, 0.0f, 1.0f, Ease::Linear},
      {0.5f, {40.0f, -20.0f}, 10.0f, 2.0f, Ease::Linear},
      {1.0f, {0.0f, 0.0f}, 0.0f, 1.0f, Ease::OutQuad},
  };
  return clip;
}

TEST(PoseClip, SampleHoldsTheEndsAndBlendsBetweenKeysWithTheirEase) {
  const PoseClip clip = Kick();
  struct Case {
    float time;
    float x;
    float angle;
    float scale;
  };
  const Case cases[] = {
      {-1.0f, 0.0f, 0.0f, 1.0f},    // before the start: the first key
      {0.25f, 20.0f, 5.0f, 1.5f},   // linear half-way
      {0.5f, 40.0f, 10.0f, 2.0f},   // on a key
      {0.75f, 10.0f, 2.5f, 1.25f},  // eased out: three quarters of the way back at half time
      {3.0f, 0.0f, 0.0f, 1.0f},     // after the end: the last key
  };
  for (const Case& c : cases) {
    const PoseKey pose = clip.Sample(c.time);
    EXPECT_NEAR(pose.offset.x, c.x, 1e-4f) << c.time;
    EXPECT_NEAR(pose.angle, c.angle, 1e-4f) << c.time;
    EXPECT_NEAR(pose.scale, c.scale, 1e-4f) << c.time;
  }
  EXPECT_FLOAT_EQ(clip.length(), 1.0f);
  EXPECT_FLOAT_EQ(PoseClip{}.length(), 0.0f);
}

class PoseAnimatorTest : public ::testing::Test {
 protected:
  PoseAnimatorTest() {
    engine::BuildScope scope(eng.scene());
    picture = engine::Object::CreateUI("Picture");
    picture->rectTransform()->anchoredPosition = REST;
    picture->transform().SetLocalEulerAngles({0.0f, 0.0f, REST_ANGLE});
    animator = picture->AddComponent<PoseAnimator>();
    animator->clips.push_back(Kick());
  }
  ~PoseAnimatorTest() override { eng.scene().Clear(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng.Frame(FRAME);
  }
  Vec2 Position() const { return picture->rectTransform()->anchoredPosition; }
  float Angle() const { return picture->transform().localEulerAngles().z; }
  float Scale() const { return picture->transform().localScale().x; }
  void ExpectAtRest() const {
    EXPECT_NEAR(Position().x, REST.x, 1e-3f);
    EXPECT_NEAR(Position().y, REST.y, 1e-3f);
    EXPECT_NEAR(Angle(), REST_ANGLE, 1e-3f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
  }

  testing_support::TestEngine env;
  engine::Engine& eng = env.eng;
  engine::Object* picture = nullptr;
  PoseAnimator* animator = nullptr;
};

TEST_F(PoseAnimatorTest, ATriggerPlaysItsClipOnGameTimeAndEndsAtRest) {
  Frames(1);
  animator->SetTrigger("kick");
  EXPECT_EQ(animator->playing(), "kick");
  ExpectAtRest();

  Frames(30);  // half a second: the clip's far pose, on top of the rest pose
  EXPECT_NEAR(Position().x, REST.x + 40.0f, 1e-2f);
  EXPECT_NEAR(Position().y, REST.y - 20.0f, 1e-2f);
  EXPECT_NEAR(Angle(), REST_ANGLE + 10.0f, 1e-2f);
  EXPECT_NEAR(Scale(), 2.0f, 1e-3f);

  // At half speed the way back takes a second.
  eng.scene().time.timeScale = 0.5f;
  Frames(58);
  EXPECT_EQ(animator->playing(), "kick");
  EXPECT_GT(Position().x, REST.x);
  Frames(2);
  EXPECT_TRUE(animator->playing().empty());
  ExpectAtRest();
}

TEST_F(PoseAnimatorTest, ASecondTriggerStartsTheClipAgain) {
  Frames(1);
  animator->SetTrigger("kick");
  Frames(30);
  animator->SetTrigger("kick");
  ExpectAtRest();
  Frames(30);
  EXPECT_NEAR(Position().x, REST.x + 40.0f, 1e-2f);
  Frames(30);
  ExpectAtRest();
}

TEST_F(PoseAnimatorTest, AnUnknownTriggerIsLoggedAndLeavesThePictureAlone) {
  Frames(1);
  engine::LogCapture log;
  animator->SetTrigger("reload");
  Frames(10);
  EXPECT_TRUE(animator->playing().empty());
  ExpectAtRest();
  EXPECT_TRUE(log.Contains("reload"));
}

TEST_F(PoseAnimatorTest, HidingThePictureMidClipPutsItAtRest) {
  Frames(1);
  animator->SetTrigger("kick");
  Frames(20);
  picture->SetActive(false);
  ExpectAtRest();
  picture->SetActive(true);
  Frames(30);
  EXPECT_TRUE(animator->playing().empty());
  ExpectAtRest();
}

}  // namespace
