// The sound switches: what start-up reads (a missing key is on, anything but 1 is off), toggles
// stored as 1 or 0 and announced, and the settings panel's toggle buttons with their pictures and
// the click that confirms turning effects on.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "shell/sound_button.h"
#include "shell/sound_contoller.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using SettingsTest = ShellFixture;

TEST_F(SettingsTest, InitReadsEachSwitchAndWritesNothing) {
  struct Case {
    std::optional<int> sound;
    std::optional<int> music;
    bool soundOn;
    bool musicOn;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, true, true},  // a fresh install
      {1, 1, true, true},
      {0, 1, false, true},
      {1, 0, true, false},
      {2, 2, false, false},
      {-1, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sound.value_or(99)) + "/" + std::to_string(c.music.value_or(99)));
    // Both switches off in the holder beforehand, so only what Init reads can turn them on.
    Settings::Reset();
    Settings::ChangeStateSound(SoundType::Sound);
    Settings::ChangeStateSound(SoundType::Music);
    prefs().remove("Sound");
    prefs().remove("Music");
    if (c.sound) prefs().setInt("Sound", *c.sound);
    if (c.music) prefs().setInt("Music", *c.music);
    const std::vector<std::string> before = prefs().keys();
    Settings::Init();
    EXPECT_EQ(Settings::IsSoundEnable(), c.soundOn);
    EXPECT_EQ(Settings::IsMusicEnable(), c.musicOn);
    EXPECT_EQ(prefs().keys(), before);
  }
}

TEST_F(SettingsTest, ToggleFlipsOneSwitchStoresItAndAnnounces) {
  Settings::Init();
  int heard = 0;
  Settings::onSoundChange.Subscribe([&] { ++heard; });
  struct Step {
    SoundType type;
    bool soundOn;
    bool musicOn;
    std::optional<int> soundKey;
    std::optional<int> musicKey;
  };
  const std::vector<Step> steps = {
      {SoundType::Sound, false, true, 0, std::nullopt},
      {SoundType::Sound, true, true, 1, std::nullopt},
      {SoundType::Music, true, false, 1, 0},
      {static_cast<SoundType>(7), true, true, 1, 1},  // any other value is the music switch
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(++n);
    Settings::ChangeStateSound(s.type);
    EXPECT_EQ(Settings::IsSoundEnable(), s.soundOn);
    EXPECT_EQ(Settings::IsMusicEnable(), s.musicOn);
    EXPECT_EQ(prefs().has("Sound") ? std::optional<int>(prefs().getInt("Sound", -9)) : std::nullopt,
              s.soundKey);
    EXPECT_EQ(prefs().has("Music") ? std::optional<int>(prefs().getInt("Music", -9)) : std::nullopt,
              s.musicKey);
    EXPECT_EQ(heard, n);
  }
  Settings::Reset();
  Settings::Init();
  EXPECT_TRUE(Settings::IsSoundEnable());
  EXPECT_TRUE(Settings::IsMusicEnable());
}

// A toggle button on the settings panel, with the sound controller beside it.
class SoundButtonTest : public ShellFixture {
 protected:
  SoundButton* MakeToggle(SoundType type) {
    engine::BuildScope build;
    if (!SoundContoller::instance) sound = BuildSoundContoller(2);
    engine::Button* b = MakeButton(type == SoundType::Sound ? "SoundToggle" : "MusicToggle");
    SoundButton* t = b->gameObject().AddComponent<SoundButton>();
    t->_soundType = type;
    t->_button = b;
    t->_activeSprite.path = "UI/Icons/sound_on";
    t->_unActiveSprite.path = "UI/Icons/sound_off";
    return t;
  }
  static std::string Picture(SoundButton* t) {
    return t->_button->gameObject().GetComponent<engine::Image>()->overrideSprite.path;
  }
  SoundContoller* sound = nullptr;
};

TEST_F(SoundButtonTest, PressTogglesItsSwitchAndOnlyTurningEffectsOnIsHeard) {
  struct Case {
    SoundType type;
    const char* key;
    bool firstClickMuted;  // the click after turning the switch off
  };
  Settings::Init();
  // Each case ends with its switch back on, so the next starts with both on.
  for (const Case& c :
       {Case{SoundType::Sound, "Sound", true}, Case{SoundType::Music, "Music", false}}) {
    SCOPED_TRACE(c.key);
    SoundButton* toggle = MakeToggle(c.type);
    SoundContoller* s = SoundContoller::instance.get();
    ASSERT_NE(s, nullptr);
    s->id = 0;
    EXPECT_EQ(Picture(toggle), "UI/Icons/sound_on");

    toggle->_button->Press();
    EXPECT_EQ(prefs().getInt(c.key, -9), 0);
    EXPECT_EQ(Picture(toggle), "UI/Icons/sound_off");
    EXPECT_EQ(s->_sources[0]->clip, s->_click);
    EXPECT_TRUE(s->_sources[0]->isPlaying());
    EXPECT_EQ(s->_sources[0]->mute, c.firstClickMuted);
    EXPECT_EQ(s->_musicSource->mute, c.type == SoundType::Music);

    toggle->_button->Press();
    EXPECT_EQ(prefs().getInt(c.key, -9), 1);
    EXPECT_EQ(Picture(toggle), "UI/Icons/sound_on");
    EXPECT_EQ(s->_sources[1]->clip, s->_click);
    EXPECT_FALSE(s->_sources[1]->mute);
    EXPECT_FALSE(s->_musicSource->mute);
    engine::Object::Destroy(&toggle->gameObject());
    Frame();
  }
}

TEST_F(SoundButtonTest, HiddenToggleDropsItsListenerAndShownAgainHasOne) {
  Settings::Init();
  SoundButton* toggle = MakeToggle(SoundType::Music);
  engine::Button* button = toggle->_button.get();
  // The listener lives on the button; hide only the toggle component so the button stays usable.
  toggle->SetEnabled(false);
  EXPECT_EQ(button->onClick.listenerCount(), 0);
  button->Press();
  EXPECT_TRUE(Settings::IsMusicEnable());

  Settings::ChangeStateSound(SoundType::Music);  // changed elsewhere while hidden
  toggle->SetEnabled(true);
  EXPECT_EQ(Picture(toggle), "UI/Icons/sound_off");
  EXPECT_EQ(button->onClick.listenerCount(), 1);
  button->Press();
  EXPECT_TRUE(Settings::IsMusicEnable());
  EXPECT_EQ(Picture(toggle), "UI/Icons/sound_on");
}

}  // namespace
}  // namespace shell_test
