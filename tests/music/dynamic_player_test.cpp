// The dynamic player: channels made per clip and started on one sample of the audio clock, parts
// that keep time while silent, cross-fades that follow frame time and continue from where an
// interrupted fade left off, and a player without a set.
#include "music/dynamic_player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "music_fixture.h"
#include "platform/audio/audio_source.h"

namespace music_test {
namespace {

constexpr int DELAY_SAMPLES = 9600;  // DynamicPlayer::START_DELAY at the output rate

// The first index at which `out[from + k]` is not what a ramp of `amplitude` plays `elapsed + k`
// samples after its start, or -1.
int FirstMismatch(const std::vector<float>& out, std::size_t from, float amplitude,
                  std::int64_t elapsed) {
  for (std::size_t k = 0; from + k < out.size(); ++k) {
    if (std::fabs(out[from + k] - RampAt(amplitude, elapsed + static_cast<std::int64_t>(k))) >
        1e-5f)
      return static_cast<int>(k);
  }
  return -1;
}

TEST_F(MusicFixture, ChannelsStartTogetherOnOneSampleAfterTheDelay) {
  struct Case {
    bool partSet;
    std::vector<float> volumes;
  };
  for (const Case& c : {Case{false, {1, 1, 1}}, Case{true, {1, 0, 0}}}) {
    SCOPED_TRACE(c.partSet ? "parts" : "layers");
    // A clock between two frames' worth of samples.
    Frame();
    eng.audio().AdvanceFrame(0.0123);
    std::shared_ptr<const MusicSet> set = ThreeClips(c.partSet);
    DynamicPlayer* player = Player(set);
    ASSERT_EQ(player->channels.size(), 3u);
    EXPECT_EQ(Volumes(*player), c.volumes);
    for (std::size_t i = 0; i < 3; ++i) {
      const engine::AudioSource& channel = *player->channels[i];
      EXPECT_EQ(channel.clip, set->audioClips[i]);
      EXPECT_EQ(&channel.gameObject(), &player->gameObject());
      EXPECT_TRUE(channel.loop);
      EXPECT_FALSE(channel.playOnAwake);
      EXPECT_TRUE(channel.isScheduled());
    }

    // Any channel a sample early or late would break the sum: every audible ramp must be on the
    // same position, over several loops of the clips.
    float heard = 0.0f;
    for (int i = 0; i < 3; ++i) heard += c.volumes[static_cast<std::size_t>(i)] * AMPLITUDES[i];
    const std::vector<float> out = Mix(DELAY_SAMPLES + 3 * RAMP_FRAMES);
    EXPECT_EQ(out[DELAY_SAMPLES - 1], 0.0f);
    EXPECT_EQ(FirstMismatch(out, DELAY_SAMPLES, heard, 0), -1);

    player->StopMusic();
    for (const auto& channel : player->channels) EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(Peak(RAMP_FRAMES), 0.0f);
    engine::Object::Destroy(&player->gameObject());
    Frame();
  }
}

TEST_F(MusicFixture, APartFadedInWasKeepingTimeWhileSilent) {
  DynamicPlayer* player = Player(ThreeClips(true), 0.5f);
  const std::int64_t start = ClockSample() + DELAY_SAMPLES;
  Frame(20);  // playing by now, channel 0 alone audible
  player->SwitchParts(2);
  Frame(40);
  ASSERT_EQ(Volumes(*player), (std::vector<float>{0, 0, 1}));

  // Channel 2 is heard where it would be had it been audible from the start.
  const std::int64_t elapsed = ClockSample() - start;
  const std::vector<float> out = Mix(2 * RAMP_FRAMES);
  EXPECT_EQ(FirstMismatch(out, 0, AMPLITUDES[2], elapsed), -1);
  for (const auto& channel : player->channels) {
    EXPECT_DOUBLE_EQ(channel->time(), player->channels[0]->time());
  }
}

TEST_F(MusicFixture, CrossFadeFollowsFrameTimeAndEndsOnItsTargets) {
  DynamicPlayer* player = Player(ThreeClips(true), 0.5f);
  Frame();  // from here each frame is DT long
  player->SwitchParts(1);
  // Channel 1 rises and channel 0 falls by DT / fadeTime a frame, the first step at once.
  struct Step {
    int frames;  // further frames before the check
    float up;
  };
  const std::vector<Step> steps = {
      {0, 1 / 30.0f}, {9, 10 / 30.0f}, {5, 15 / 30.0f}, {14, 29 / 30.0f}, {10, 1.0f}};
  for (const Step& s : steps) {
    Frame(s.frames);
    SCOPED_TRACE("up to " + std::to_string(s.up));
    const std::vector<float> v = Volumes(*player);
    EXPECT_NEAR(v[0], 1.0f - s.up, 1e-5f);
    EXPECT_NEAR(v[1], s.up, 1e-5f);
    EXPECT_EQ(v[2], 0.0f);
  }
  EXPECT_EQ(Volumes(*player), (std::vector<float>{0, 1, 0}));

  // The fades have ended: nothing moves a volume set afterwards.
  player->SetSourceVolume(1, 0.3f);
  Frame(3);
  EXPECT_EQ(player->channels[1]->volume, 0.3f);
}

TEST_F(MusicFixture, SwitchingAgainContinuesFromTheVolumesReached) {
  DynamicPlayer* player = Player(ThreeClips(true), 1.0f);
  Frame();
  player->SwitchParts(2);
  Frame(14);  // a quarter of the way
  std::vector<float> v = Volumes(*player);
  EXPECT_NEAR(v[0], 0.75f, 1e-5f);
  EXPECT_NEAR(v[2], 0.25f, 1e-5f);

  player->SwitchParts(1);
  const float step = 1 / 60.0f;
  const std::vector<std::pair<int, std::vector<float>>> checks = {
      {0, {0.75f * (1 - step), step, 0.25f * (1 - step)}},
      {29, {0.75f * 0.5f, 0.5f, 0.25f * 0.5f}},
      {40, {0, 1, 0}},
  };
  for (const auto& [frames, expected] : checks) {
    Frame(frames);
    v = Volumes(*player);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(v[i], expected[i], 1e-5f) << "channel " << i;
    // Halfway, the first three fades would still be running had they not been stopped.
    if (frames == 29) {
      EXPECT_EQ(eng.scene().routineCount(), 3u);
    }
  }
}

TEST_F(MusicFixture, WithoutASetThereAreNoChannelsAndNothingPlays) {
  DynamicPlayer* player = Player(nullptr);
  EXPECT_TRUE(player->channels.empty());
  EXPECT_EQ(player->gameObject().GetComponent<engine::AudioSource>(), nullptr);
  player->PlayMusic();
  player->SwitchParts(0);
  player->SetSourceVolume(0, 0.5f);
  Frame(30);
  EXPECT_EQ(eng.audio().playingCount(), 0);
}

TEST_F(MusicFixture, WithoutPlayOnStartTheChannelsWaitForPlayMusic) {
  DynamicPlayer* player = nullptr;
  {
    engine::BuildScope build(eng.scene());
    player = engine::Object::Create("Player")->AddComponent<DynamicPlayer>();
    player->musicSet = ThreeClips(false);
    player->playOnStart = false;
  }
  ASSERT_EQ(player->channels.size(), 3u);
  Frame(30);
  EXPECT_EQ(eng.audio().playingCount(), 0);
  player->PlayMusic();
  EXPECT_EQ(eng.audio().playingCount(), 3);
  // A volume for a channel the set does not have changes nothing.
  player->SetSourceVolume(3, 0.5f);
  player->SetSourceVolume(-1, 0.5f);
  EXPECT_EQ(Volumes(*player), (std::vector<float>{1, 1, 1}));
}

}  // namespace
}  // namespace music_test
