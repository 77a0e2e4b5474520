// Routines on game time, real time and frame boundaries, and their lifetime with their owner.
#include "platform/core/routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "test_engine.h"

using namespace engine;

namespace {

// Checks when coroutines resume and when they end. Host's routines append strings to marks, some
// with the scene's frame number, so the list records order and timing together. A test hands a
// routine to StartCoroutine, steps the engine with t.Frames, then compares marks or reads the
// scene's routineCount to see that nothing is left running.
class Host : public Component {
 public:
  std::vector<std::string> marks;
  long long Frame() const { return gameObject().scene().time.frameCount; }

  Routine GameWait(float s) {
    marks.push_back("begin");
    co_await WaitForSeconds{s};
    marks.push_back("game@" + std::to_string(Frame()));
  }
  Routine RealWait(float s) {
    co_await WaitForSecondsRealtime{s};
    marks.push_back("real@" + std::to_string(Frame()));
  }
  Routine Frames() {
    co_await NextFrame{};
    marks.push_back("next@" + std::to_string(Frame()));
    co_await WaitForEndOfFrame{};
    marks.push_back("end@" + std::to_string(Frame()));
  }
  Routine Inner() {
    co_await NextFrame{};
    marks.push_back("inner");
  }
  Routine Outer() {
    co_await Inner();
    marks.push_back("outer");
    co_await Inner();
    marks.push_back("outer2");
  }
  Routine Spawner(int n) {
    // Waiting a frame first makes the loop below run while the scheduler is resuming this routine,
    // not inside the test's own StartCoroutine call.
    co_await NextFrame{};
    // Starting routines from inside a running one grows the scheduler's list under it.
    for (int i = 0; i < n; ++i) StartCoroutine(GameWait(0.0f));
    marks.push_back("spawned");
    co_await NextFrame{};
    marks.push_back("spawner-done");
  }
  Routine StopsItself() {
    marks.push_back("a");
    co_await NextFrame{};
    // The call returns into the routine, which keeps running to its next co_await; that is why
    // "after-hide" is recorded and "never" is not.
    gameObject().SetActive(false);  // stops this very routine
    marks.push_back("after-hide");
    co_await NextFrame{};
    marks.push_back("never");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  // Members are initialised in declaration order, so t must stay above host for the engine to
  // exist when the object is created.
  Host* host = Object::Create("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  host->StartCoroutine(host->GameWait(1.0f));
  EXPECT_EQ(host->marks, std::vector<std::string>{"begin"});
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  t.eng.scene().time.timeScale = 0.5f;
  host->StartCoroutine(host->GameWait(1.0f));
  host->StartCoroutine(host->RealWait(1.0f));
  t.Frames(180);
  // 60 frames of 1/60 s make one real second; at half speed the game second takes 120 frames.
  EXPECT_EQ(host->marks, (std::vector<std::string>{"begin", "real@60", "game@120"}));
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
  host->StartCoroutine(host->Frames());
  t.Frames(1);
  EXPECT_EQ(host->marks, (std::vector<std::string>{"next@1", "end@1"}));
}

TEST_F(RoutineTest, AwaitedRoutinesRunInPlace) {
  host->StartCoroutine(host->Outer());
  // One frame finishes the first Inner, resumes Outer and enters the second Inner, whose own
  // NextFrame holds "outer2" back until the following frame.
  t.Frames(1);
  EXPECT_EQ(host->marks, (std::vector<std::string>{"inner", "outer"}));
  t.Frames(1);
  EXPECT_EQ(host->marks, (std::vector<std::string>{"inner", "outer", "inner", "outer2"}));
  EXPECT_EQ(t.eng.scene().routineCount(), 0u);
}

TEST_F(RoutineTest, StopsWhenTheOwnerIsHiddenOrDestroyed) {
  host->StartCoroutine(host->GameWait(0.5f));
  t.Frames(10);
  // Ten frames are about 0.17 s of the 0.5 s wait, so the routine is still pending. The 60 frames
  // after showing the object again would expose one that had merely been paused.
  host->gameObject().SetActive(false);
  t.Frames(60);
  host->gameObject().SetActive(true);
  t.Frames(60);
  EXPECT_EQ(host->marks, std::vector<std::string>{"begin"});

  host->StartCoroutine(host->GameWait(0.5f));
  Object::Destroy(&host->gameObject());
  t.Frames(60);
  EXPECT_EQ(t.eng.scene().routineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatHidesItsOwnerEndsSafely) {
  host->StartCoroutine(host->StopsItself());
  t.Frames(3);
  EXPECT_EQ(host->marks, (std::vector<std::string>{"a", "after-hide"}));
  EXPECT_EQ(t.eng.scene().routineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStartManyOthersWhileItRuns) {
  host->StartCoroutine(host->Spawner(200));
  // The first frame spawns, the second finishes the spawner, and the third leaves time for the
  // zero-second waits to drain.
  t.Frames(3);
  EXPECT_EQ(std::count(host->marks.begin(), host->marks.end(), "spawned"), 1);
  EXPECT_EQ(std::count(host->marks.begin(), host->marks.end(), "spawner-done"), 1);
  EXPECT_EQ(std::count(host->marks.begin(), host->marks.end(), "begin"), 200);
  EXPECT_EQ(t.eng.scene().routineCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineById) {
  const int id = host->StartCoroutine(host->GameWait(0.1f));
  host->StartCoroutine(host->RealWait(0.1f));
  // "begin" was recorded at the start, so stopping only prevents the "game@" mark. The other
  // routine is untouched: 0.1 s at 60 frames a second ends on frame 6.
  host->StopCoroutine(id);
  t.Frames(30);
  EXPECT_EQ(host->marks, (std::vector<std::string>{"begin", "real@6"}));
}

TEST_F(RoutineTest, AHiddenObjectCannotStartARoutine) {
  host->gameObject().SetActive(false);
  // An id of 0 means that no routine was started.
  EXPECT_EQ(host->StartCoroutine(host->GameWait(0.1f)), 0);
  EXPECT_EQ(t.eng.scene().routineCount(), 0u);
}

}  // namespace
