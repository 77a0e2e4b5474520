// The player's controls in the real view: part buttons named after their clips, pressable unless
// theirs is the selected part, switching the player; layer sliders setting their channel's
// volume; controls past the set's last clip removing themselves; and the control panel chosen
// for the set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/button_control.h"
#include "music/button_manager.h"
#include "music/setup_controls.h"
#include "music/slider_control.h"
#include "music_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shell/language_contoller.h"

namespace music_test {
namespace {

using MusicLayout::CHANNEL_SLOTS;

class ControlsTest : public MusicFixture {
 protected:
  engine::Object* Slot(const std::string& panel, const char* kind, int channel) const {
    return view->Find(panel + "/" + kind + std::to_string(channel));
  }
  engine::Button* PartButton(int channel) const {
    engine::Object* o = Slot("PartsPanel", "Part", channel);
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }
  std::vector<bool> Pressable() const {
    std::vector<bool> out;
    for (int i = 0; i < 3; ++i) out.push_back(PartButton(i)->interactable());
    return out;
  }
  // Which part buttons show the playing part's mark.
  std::vector<bool> Marked() const {
    std::vector<bool> out;
    for (int i = 0; i < 3; ++i) {
      out.push_back(Slot("PartsPanel", "Part", i)->Find("Active")->activeInHierarchy());
    }
    return out;
  }
  bool Shown(const char* panel) const { return view->Find(panel)->activeSelf(); }
};

TEST_F(ControlsTest, PartButtonsNameTheirClipsAndFollowTheSelectedPart) {
  DynamicPlayer* player = View(ThreeClips(true));
  Frame();
  const char* names[3] = {"Drums", "Bass", "Lead"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(PartButton(i), nullptr) << i;
    EXPECT_EQ(Slot("PartsPanel", "Part", i)->Find("Label")->GetComponent<engine::Text>()->text,
              names[i]);
  }
  // The set has three clips: the fourth button is gone.
  for (int i = 3; i < CHANNEL_SLOTS; ++i) EXPECT_EQ(Slot("PartsPanel", "Part", i), nullptr);
  EXPECT_EQ(Pressable(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(Marked(), (std::vector<bool>{true, false, false}));

  Tap(*Slot("PartsPanel", "Part", 2));
  EXPECT_EQ(ButtonManager::SelectedChannel(), 2);
  EXPECT_EQ(Pressable(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Marked(), (std::vector<bool>{false, false, true}));
  Frame(70);
  EXPECT_EQ(Volumes(*player), (std::vector<float>{0, 0, 1}));

  PartButton(1)->Press();
  EXPECT_EQ(Pressable(), (std::vector<bool>{true, false, true}));

  // Hidden buttons miss a change and catch up when shown again, subscribed once each.
  view->Find("PartsPanel")->SetActive(false);
  EXPECT_EQ(ButtonManager::OnButtonUpdate.SubscriberCount(), 0);
  ButtonManager::SetSelectedChannel(0);
  EXPECT_EQ(Pressable(), (std::vector<bool>{true, false, true}));
  view->Find("PartsPanel")->SetActive(true);
  EXPECT_EQ(ButtonManager::OnButtonUpdate.SubscriberCount(), 3);
  EXPECT_EQ(Pressable(), (std::vector<bool>{false, true, true}));
}

TEST_F(ControlsTest, LayerSlidersNameTheirClipsAndSetTheirChannelsVolume) {
  DynamicPlayer* player = View(ThreeClips(false));
  Frame();
  const char* names[3] = {"Drums", "Bass", "Lead"};
  for (int i = 0; i < 3; ++i) {
    engine::Object* row = Slot("LayersPanel", "Layer", i);
    ASSERT_NE(row, nullptr) << i;
    EXPECT_EQ(row->Find("Label")->GetComponent<engine::Text>()->text,
              std::string(names[i]) + " volume");
    EXPECT_EQ(row->Find("Slider")->GetComponent<engine::Slider>()->value(), 1.0f);
  }
  for (int i = 3; i < CHANNEL_SLOTS; ++i) EXPECT_EQ(Slot("LayersPanel", "Layer", i), nullptr);

  Slot("LayersPanel", "Layer", 1)->Find("Slider")->GetComponent<engine::Slider>()->SetValue(0.25f);
  EXPECT_EQ(Volumes(*player), (std::vector<float>{1, 0.25f, 1}));

  // A finger on the left end of the lead's track turns it down to nothing.
  engine::Object* track = Slot("LayersPanel", "Layer", 2)->Find("Slider");
  const engine::Rect r = track->worldRect();
  eng.input().PointerPress({r.x + 1, r.y + r.height / 2});
  Frame();
  eng.input().PointerRelease({r.x + 1, r.y + r.height / 2});
  Frame();
  EXPECT_NEAR(player->channels[2]->volume, 0.0f, 0.01f);
  EXPECT_EQ(player->channels[0]->volume, 1.0f);
}

TEST_F(ControlsTest, TheFirstFrameShowsThePanelThatSuitsTheSet) {
  struct Case {
    const char* name;
    std::shared_ptr<const MusicSet> set;
    bool withPlayer;
    bool parts, layers, error;
  };
  const std::vector<Case> cases = {
      {"part set", ThreeClips(true), true, true, false, false},
      {"layer set", ThreeClips(false), true, false, true, false},
      {"no set", nullptr, true, false, false, true},
      // Without a player only the intro goes; the rest stays as built.
      {"no player", ThreeClips(true), false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DynamicPlayer* player = View(c.set);
    if (!c.withPlayer) view->GetComponent<SetupControls>()->dynamicPlayer.reset();
    Frame();
    EXPECT_FALSE(Shown("IntroPanel"));
    EXPECT_EQ(Shown("PartsPanel"), c.parts);
    EXPECT_EQ(Shown("LayersPanel"), c.layers);
    EXPECT_EQ(Shown("ErrorPanel"), c.error);
    EXPECT_EQ(player->channels.size(), c.set ? 3u : 0u);
    engine::Object::Destroy(view);
    Frame();
  }
}

TEST_F(ControlsTest, ControlsOfAPlayerWithoutASetRemoveThemselves) {
  View(nullptr);
  Frame(2);
  for (int i = 0; i < CHANNEL_SLOTS; ++i) {
    EXPECT_EQ(Slot("PartsPanel", "Part", i), nullptr) << i;
    EXPECT_EQ(Slot("LayersPanel", "Layer", i), nullptr) << i;
  }
  EXPECT_EQ(ButtonManager::OnButtonUpdate.SubscriberCount(), 0);
}

// What a channel reads, by the clip's name and the language: known instruments by their names in
// the three languages, anything else made readable; and the set's own name per language.
struct NameCase {
  const char* clip;
  SystemLanguage language;
  const char* part;
  const char* setName;
};

TEST(MusicNames, PartsAndSetsReadInTheGameLanguage) {
  const NameCase cases[] = {
      {"theme_drums", SystemLanguage::English, "Drums", "Theme"},
      {"theme_bass", SystemLanguage::Russian, "Бас", "Тема"},
      {"theme_lead", SystemLanguage::Ukrainian, "Мелодія", "Тема"},
      {"LEAD", SystemLanguage::Russian, "Мелодия", "Тема"},
      {"night_choir-hum", SystemLanguage::Ukrainian, "Night choir hum", "Тема"},
  };
  for (const NameCase& c : cases) {
    LanguageContoller::ChangeLanguage(c.language);
    MusicSet set;
    set.name = "Theme";
    set.nameRu = "Тема";
    set.nameUk = "Тема";
    set.audioClips.push_back(Ramp(c.clip, 0.5f));
    EXPECT_EQ(set.PartName(0), c.part) << c.clip;
    EXPECT_EQ(set.PartName(1), "") << c.clip;
    EXPECT_EQ(set.DisplayName(), c.setName) << c.clip;
    // A set authored with its English name only reads it in every language.
    set.nameUk.clear();
    set.nameRu.clear();
    EXPECT_EQ(set.DisplayName(), "Theme") << c.clip;
  }
  LanguageContoller::Reset();
}

}  // namespace
}  // namespace music_test
