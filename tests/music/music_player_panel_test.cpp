// The music player overlay with the authored sets and generated clips: each showing builds a
// fresh player on its first part and closing tears it down, the game's background music is held
// back meanwhile and resumed where it was, the music switch mutes the player, and the set
// buttons change between parts and layers.
#include "music/music_player_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shell/sound_contoller.h"

namespace music_test {
namespace {

// Adds to the fixture a sound controller, which plays the background music, and the overlay, which
// the tests show and hide with SetActive. Each showing has its own player object, so the helpers
// look it up anew on every call instead of keeping a pointer.
class PanelTest : public MusicFixture {
 protected:
  PanelTest() {
    {
      // Both are created in one build scope, which closes before the panel is fetched and the
      // first frame runs.
      engine::BuildScope build(eng.scene());
      BuildSoundContoller(2);
      overlay = MusicLayout::BuildMusicPlayer(canvas);
    }
    panel = overlay->GetComponent<MusicPlayerPanel>();
    Frame();
  }

  engine::AudioSource& BackgroundMusic() const { return *SoundContoller::instance->_musicSource; }
  // Hides the fixture's Player(set, fadeTime): here it is the built player's object inside the
  // overlay, or null while the overlay is closed.
  engine::Object* Player() const { return overlay->Find("Dialog/Content/Player"); }
  engine::Button* Control(const std::string& path) const {
    engine::Object* o = Player() ? Player()->Find(path) : nullptr;
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }
  engine::Button* SetButton(int i) const {
    return overlay->Find("Dialog/Set" + std::to_string(i))->GetComponent<engine::Button>();
  }

  engine::Object* overlay = nullptr;
  MusicPlayerPanel* panel = nullptr;
};

TEST_F(PanelTest, ShowingPlaysAFreshPlayerAndHoldsTheBackgroundMusicUntilClosed) {
  // Half a second of frames takes the background music past 0.3 s, so a restart from zero could
  // not pass for a resume below.
  Frame(30);
  ASSERT_TRUE(BackgroundMusic().isPlaying());
  const double heldAt = BackgroundMusic().time();
  ASSERT_GT(heldAt, 0.3);

  overlay->SetActive(true);
  EXPECT_FALSE(BackgroundMusic().isPlaying());
  ASSERT_NE(panel->player(), nullptr);
  const std::vector<std::string> clips = {"theme_drums", "theme_bass", "theme_lead"};
  ASSERT_EQ(panel->player()->channels.size(), clips.size());
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const engine::AudioSource& channel = *panel->player()->channels[i];
    EXPECT_EQ(channel.clip->name, clips[i]);
    EXPECT_EQ(channel.outputAudioMixerGroup, panel->musicGroup);
    EXPECT_TRUE(channel.isPlaying());
  }
  Frame();
  EXPECT_TRUE(Player()->Find("PartsPanel")->activeSelf());
  const std::vector<std::string> parts = {"Drums", "Bass", "Lead"};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string path = "PartsPanel/Part" + std::to_string(i) + "/Label";
    EXPECT_EQ(Player()->Find(path)->GetComponent<engine::Text>()->text, parts[i]);
  }
  // Twenty frames are a third of a second, longer than the player's 0.2 s start delay, so the
  // clips sound by now. With the background music held, the peak is theirs.
  Frame(20);
  EXPECT_GT(Peak(4800), 0.05f);

  Tap(*overlay->Find("Dialog/Close"));
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(Player(), nullptr);
  EXPECT_EQ(panel->player(), nullptr);
  // Resumed where it was held, one frame of the tap ago.
  EXPECT_TRUE(BackgroundMusic().isPlaying());
  // The tolerance is far below one frame (0.0167 s), so one frame too many or too few would show.
  EXPECT_NEAR(BackgroundMusic().time(), heldAt + DT, 0.002);
}

TEST_F(PanelTest, TheMusicSwitchMutesThePlayer) {
  overlay->SetActive(true);
  Frame(20);
  EXPECT_GT(Peak(4800), 0.05f);
  Settings::ChangeStateSound(SoundType::Music);
  // No frame runs between the switch and the mix: muting must act on the very next samples.
  EXPECT_EQ(Peak(4800), 0.0f);
  Settings::ChangeStateSound(SoundType::Music);
  EXPECT_GT(Peak(4800), 0.05f);

  // Switched off while the player is closed: the next one starts silent.
  overlay->SetActive(false);
  Settings::ChangeStateSound(SoundType::Music);
  overlay->SetActive(true);
  Frame(20);
  // Muting silences the output but leaves the channels running, so switching on again is heard
  // without another start.
  EXPECT_TRUE(panel->player()->channels[0]->isPlaying());
  EXPECT_EQ(Peak(4800), 0.0f);
  Settings::ChangeStateSound(SoundType::Music);
  EXPECT_GT(Peak(4800), 0.05f);
}

TEST_F(PanelTest, EachShowingStartsOnTheFirstPart) {
  overlay->SetActive(true);
  Frame();
  Control("PartsPanel/Part2")->Press();
  // Seventy frames last about 1.17 s, enough for the cross-fade to land on exactly 0 and 1.
  Frame(70);
  EXPECT_EQ(Volumes(*panel->player()), (std::vector<float>{0, 0, 1}));

  overlay->SetActive(false);
  Frame();
  overlay->SetActive(true);
  Frame();
  EXPECT_EQ(Volumes(*panel->player()), (std::vector<float>{1, 0, 0}));
  // The selected part is static and outlives the player, so a new showing has to bring it back to
  // 0.
  EXPECT_EQ(ButtonManager::SelectedChannel(), 0);
  EXPECT_FALSE(Control("PartsPanel/Part0")->interactable());
  EXPECT_TRUE(Control("PartsPanel/Part2")->interactable());
  // OnButtonUpdate is static too. Two players have been built by now; a count of three means the
  // first one's subscriptions went with it.
  EXPECT_EQ(ButtonManager::OnButtonUpdate.SubscriberCount(), 3);
}

TEST_F(PanelTest, SetButtonsChangeBetweenPartsAndLayers) {
  overlay->SetActive(true);
  Frame();
  EXPECT_FALSE(SetButton(0)->interactable());
  EXPECT_TRUE(SetButton(1)->interactable());
  EXPECT_TRUE(SetButton(0)->gameObject().Find("Active")->activeSelf());
  EXPECT_FALSE(SetButton(1)->gameObject().Find("Active")->activeSelf());
  // A Ref turns false once its object is destroyed, so it can tell a stopped channel from a
  // destroyed one.
  const engine::Ref<engine::AudioSource> oldChannel = panel->player()->channels[0];

  SetButton(1)->Press();
  // The old player falls silent at once, not at the end of the frame.
  ASSERT_TRUE(oldChannel);
  EXPECT_FALSE(oldChannel->isPlaying());
  Frame();
  EXPECT_FALSE(oldChannel);
  // One child: the old player has left the content and only the new one remains.
  EXPECT_EQ(overlay->Find("Dialog/Content")->childCount(), 1);
  EXPECT_TRUE(Player()->Find("LayersPanel")->activeSelf());
  EXPECT_FALSE(Player()->Find("PartsPanel")->activeSelf());
  EXPECT_EQ(Player()->Find("SetName")->GetComponent<engine::Text>()->text,
            "Tarnhold theme in layers");
  EXPECT_EQ(Volumes(*panel->player()), (std::vector<float>{1, 1, 1}));
  EXPECT_TRUE(SetButton(0)->interactable());
  EXPECT_FALSE(SetButton(1)->interactable());
  EXPECT_FALSE(SetButton(0)->gameObject().Find("Active")->activeSelf());
  EXPECT_TRUE(SetButton(1)->gameObject().Find("Active")->activeSelf());
}

}  // namespace
}  // namespace music_test
