// The sound controller: the generated clips it plays, the effect pool taken in turn (a further
// effect restarts the source used longest ago, muted sources keep their turn), the switches muting
// effects and music apart, and the one instance, gone with its object.
#include "shell/sound_contoller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/context.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "shell/settings.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

constexpr int RATE = 48000;

// The shell fixture with an audio system in the context, so the sources really mix.
class SoundTest : public ShellFixture {
 protected:
  SoundContoller* Build(int effectSources) {
    engine::BuildScope build;
    return BuildSoundContoller(effectSources);
  }
  // The loudest sample of the next `seconds` of output.
  float Peak(double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * RATE));
    audio.Mix(out.data(), static_cast<int>(out.size()), RATE, 1);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
  }

  engine::AudioSystem audio{RATE};
  engine::Context context = [this] {
    engine::Context c = eng.context();
    c.audio = &audio;
    return c;
  }();
  engine::ContextScope scope{context};
};

TEST_F(SoundTest, BuiltControllerPlaysTheGeneratedClips) {
  SoundContoller* s = Build(4);
  EXPECT_EQ(SoundContoller::instance.get(), s);
  ASSERT_EQ(s->_sources.size(), 4u);
  const std::vector<std::pair<const SoundContoller::Clip*, std::string>> clips = {
      {&s->_click, "click"},
      {&s->_caseOpen, "case_opened"},
      {&s->_scroll, "tick"},
      {&s->_coins, "coins"},
      {&s->_awm, "shot"}};
  for (const auto& [clip, name] : clips) {
    ASSERT_TRUE(*clip) << name;
    EXPECT_EQ((*clip)->name, name);
    EXPECT_GT((*clip)->samples(), 0) << name;
  }
  ASSERT_TRUE(s->_musicSource);
  ASSERT_TRUE(s->_musicSource->clip);
  EXPECT_EQ(s->_musicSource->clip->name, "theme_full");
  EXPECT_TRUE(s->_musicSource->loop);
  EXPECT_TRUE(s->_musicSource->isPlaying());  // the background music starts with the layout
  for (const auto& source : s->_sources) EXPECT_NE(source.get(), s->_musicSource.get());

  // With the music off, what is heard is the click alone, and it ends with its clip.
  Settings::ChangeStateSound(SoundType::Music);
  EXPECT_EQ(Peak(0.05), 0.0f);
  s->Click();
  EXPECT_GT(Peak(s->_click->length() + 0.005), 0.05f);
  EXPECT_EQ(Peak(0.05), 0.0f);
}

TEST_F(SoundTest, EffectsTakeThePoolInTurnWithTheirVolumes) {
  struct Effect {
    const char* name;
    std::function<void(SoundContoller&)> play;
    const SoundContoller::Clip SoundContoller::*clip;
    float volume;
  };
  const std::vector<Effect> effects = {
      {"Click", [](SoundContoller& s) { s.Click(); }, &SoundContoller::_click, 1.0f},
      {"OpenCase", [](SoundContoller& s) { s.OpenCase(); }, &SoundContoller::_caseOpen, 1.0f},
      {"Case", [](SoundContoller& s) { s.Case(); }, &SoundContoller::_scroll, 0.1f},
      {"Coins", [](SoundContoller& s) { s.Coins(); }, &SoundContoller::_coins, 0.2f},
      {"Awm", [](SoundContoller& s) { s.Awm(); }, &SoundContoller::_awm, 1.0f},
      {"PlaySoundCoins(click)", [](SoundContoller& s) { s.PlaySoundCoins(s._click); },
       &SoundContoller::_click, 0.2f},
  };
  for (const std::size_t n : {1u, 2u, 3u, 5u}) {
    SCOPED_TRACE("sources: " + std::to_string(n));
    SoundContoller* s = Build(static_cast<int>(n));
    ASSERT_EQ(s->_sources.size(), n);
    for (std::size_t k = 0; k < effects.size(); ++k) {
      SCOPED_TRACE(effects[k].name);
      effects[k].play(*s);
      engine::AudioSource& used = *s->_sources[k % n];
      EXPECT_EQ(used.clip, s->*effects[k].clip);
      EXPECT_FLOAT_EQ(used.volume, effects[k].volume);
      EXPECT_TRUE(used.isPlaying());
      EXPECT_EQ(s->id, static_cast<int>((k + 1) % n));
    }
    engine::Object::Destroy(&s->gameObject());
    Frame();
  }
}

TEST_F(SoundTest, AFurtherEffectRestartsTheSourceUsedLongestAgo) {
  SoundContoller* s = Build(2);
  s->Click();
  Peak(0.02);  // the click is 60 ms long: still sounding
  EXPECT_GT(s->_sources[0]->time(), 0.0);
  s->OpenCase();
  s->Coins();  // the third effect with two sources
  EXPECT_EQ(s->_sources[0]->clip, s->_coins);
  EXPECT_EQ(s->_sources[0]->time(), 0.0);  // started again from the beginning
  EXPECT_EQ(s->_sources[1]->clip, s->_caseOpen);
  EXPECT_TRUE(s->_sources[1]->isPlaying());
  EXPECT_EQ(s->id, 1);
}

TEST_F(SoundTest, SwitchesMuteEffectsAndMusicApartAndMutedSourcesKeepTheirTurn) {
  SoundContoller* s = Build(3);
  struct Step {
    SoundType toggle;
    bool effectsMuted;
    bool musicMuted;
  };
  const std::vector<Step> steps = {
      {SoundType::Sound, true, false},
      {SoundType::Music, true, true},
      {SoundType::Sound, false, true},
      {SoundType::Music, false, false},
  };
  for (const Step& step : steps) {
    Settings::ChangeStateSound(step.toggle);
    for (const auto& source : s->_sources) EXPECT_EQ(source->mute, step.effectsMuted);
    EXPECT_EQ(s->_musicSource->mute, step.musicMuted);
  }

  // Both off: two clicks play silently on sources 0 and 1, and the turn moves on.
  Settings::ChangeStateSound(SoundType::Sound);
  Settings::ChangeStateSound(SoundType::Music);
  s->Click();
  s->Click();
  EXPECT_EQ(s->id, 2);
  EXPECT_TRUE(s->_sources[1]->isPlaying());
  EXPECT_EQ(Peak(0.01), 0.0f);
  // Effects on again: the next click takes source 2 and is heard.
  Settings::ChangeStateSound(SoundType::Sound);
  s->Click();
  EXPECT_EQ(s->_sources[2]->clip, s->_click);
  EXPECT_EQ(s->id, 0);
  EXPECT_GT(Peak(0.03), 0.05f);
}

TEST_F(SoundTest, PlayMusicSetsClipAndLoopingAndStarts) {
  SoundContoller* s = Build(1);
  s->PlayMusic(s->_coins, false);
  EXPECT_EQ(s->_musicSource->clip, s->_coins);
  EXPECT_FALSE(s->_musicSource->loop);
  EXPECT_TRUE(s->_musicSource->isPlaying());
  EXPECT_EQ(s->id, 0);  // the pool is not touched
}

TEST_F(SoundTest, OneInstanceWhichGoesWithItsObject) {
  SoundContoller* first = Build(2);
  Build(2);
  Frame();
  // The second controller's object went with its sources and its music.
  EXPECT_EQ(SoundContoller::instance.get(), first);
  EXPECT_EQ(engine::Scene::Current().roots().size(), 2u);
  EXPECT_EQ(engine::Scene::Current().Find("SoundContoller"), &first->gameObject());
  EXPECT_EQ(Settings::onSoundChange.SubscriberCount(), 1);

  engine::Object::Destroy(&first->gameObject());
  Frame();
  EXPECT_FALSE(SoundContoller::instance);
  EXPECT_EQ(Settings::onSoundChange.SubscriberCount(), 0);
  Settings::ChangeStateSound(SoundType::Sound);  // nobody left to re-mute: no dangling handler

  // A controller of an engine that has gone is not seen by the next.
  {
    engine::Engine other{testing_support::TestOptions()};
    engine::BuildScope build;
    BuildSoundContoller(1);
  }
  EXPECT_FALSE(SoundContoller::instance);
  EXPECT_EQ(Settings::onSoundChange.SubscriberCount(), 0);
}

}  // namespace
}  // namespace shell_test
