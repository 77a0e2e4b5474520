// The game's static holders all answer to the one reset point: each is registered, each of its
// events is named while a subscriber is left on it, and one reset brings every value back.
#include "platform/core/static_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "catalogue_fixture.h"
#include "inventory/item.h"
#include "market/filter_storage.h"
#include "market/market_storage.h"
#include "music/button_manager.h"
#include "rewards/promocode_module.h"
#include "shell/language_contoller.h"
#include "shell/panel_controller.h"
#include "shell/settings.h"
#include "shell/sound_contoller.h"
#include "shop/interstitial.h"
#include "shop/rewarded_ads.h"
#include "state/storage.h"
#include "test_engine.h"

namespace {

// Counting to exactly 1 catches a holder registered twice as well as one left out. Further names
// in the list do not fail the test.
TEST(GameStaticState, EveryHolderIsRegistered) {
  const std::vector<std::string> holders = engine::StaticState::Holders();
  for (const char* name :
       {"DataBaseHandler", "Storage", "LanguageContoller", "Settings", "PanelController",
        "SoundContoller", "Interstitial", "RewardedAds", "BattlePassCore", "MarketStorage",
        "FilterStorage", "Item", "PromocodeModule", "ButtonManager"}) {
    EXPECT_EQ(std::count(holders.begin(), holders.end(), name), 1) << name;
  }
}

// Each event gets one subscriber that is left on purpose, and the leftovers are read before the
// reset, which would clear them.
TEST(GameStaticState, LeftSubscribersAreNamedForEveryStaticEvent) {
  testing_support::TestEngine t;
  Storage::onUpdateStorage.Subscribe([] {});
  LanguageContoller::onLanguagChanged.Subscribe([](SystemLanguage) {});
  Settings::onSoundChange.Subscribe([] {});
  PanelController::onAgreeAccepted.Subscribe([] {});
  FilterStorage::onUpdateStorage.Subscribe([] {});
  Inventory::Item::onClick.Subscribe([](int) {});
  ButtonManager::OnButtonUpdate.Subscribe([] {});
  std::vector<std::string> left = engine::StaticState::Leftovers();
  // Sorting makes the comparison independent of the order in which the holders report.
  std::sort(left.begin(), left.end());
  // The whole list is compared, so an event that is missing, an extra one, or a second subscriber
  // left by an earlier test in the same process fails here.
  EXPECT_EQ(left, (std::vector<std::string>{
                      "ButtonManager::OnButtonUpdate: 1 subscriber",
                      "FilterStorage::onUpdateStorage: 1 subscriber",
                      "Item::onClick: 1 subscriber",
                      "LanguageContoller::onLanguagChanged: 1 subscriber",
                      "PanelController::onAgreeAccepted: 1 subscriber",
                      "Settings::onSoundChange: 1 subscriber",
                      "Storage::onUpdateStorage: 1 subscriber",
                  }));
  engine::StaticState::ResetAll();
  EXPECT_TRUE(engine::StaticState::Leftovers().empty());
}

// Values are first moved away from their defaults, then one reset must restore them. A new static
// value needs a line in both halves: without the change above, the check below could pass with no
// reset at all.
TEST(GameStaticState, OneResetBringsEveryValueBackToTheStart) {
  testing_support::TestEngine t;
  testing_support::CatalogueFixture catalogue;
  catalogue.Install();
  Storage::Init();
  Storage::AddMoney(25.0f);
  ASSERT_FALSE(Storage::GetStorage().storageItems.empty());  // the starting gift
  // Russian differs from the English expected after the reset, so the later check can't pass by
  // chance.
  LanguageContoller::ChangeLanguage(SystemLanguage::Russian);
  Settings::ChangeStateSound(SoundType::Sound);
  Interstitial::count = 3;
  Interstitial::adUnitId = "unit";
  RewardedAds::onReward = [] {};
  // front() needs a weapon in the list, which the catalogue installed above supplies.
  MarketStorage::currentClickedWeapon = DataBaseHandler::WeaponDatabase().weapons.front();
  FilterStorage::AddFilter(MakeFilter("Rare", FilterType::Rarity));
  // An empty PromocodeJson still makes the optional hold a value, which is all that the
  // has_value() check needs.
  PromocodeModule::promocodes = PromocodeJson{};
  ButtonManager::SetSelectedChannel(2);
  // These two asserts show that the databases were filled; otherwise finding them empty after the
  // reset would prove nothing.
  ASSERT_FALSE(DataBaseHandler::WeaponDatabase().weapons.empty());
  ASSERT_FALSE(BattlePassCore::RewardDatabase().rewards.empty());

  engine::StaticState::ResetAll();

  // Comparing with a fresh StorageMain instead of a number keeps this right if the default gold
  // changes.
  EXPECT_EQ(Storage::Gold(), StorageMain{}.gold);
  // The reset goes back to the state before Init, so even the starting gift is gone.
  EXPECT_TRUE(Storage::GetStorage().storageItems.empty());
  EXPECT_EQ(LanguageContoller::CurrentLanguage(), SystemLanguage::English);
  EXPECT_TRUE(Settings::IsSoundEnable());
  EXPECT_EQ(Interstitial::count, 0);
  EXPECT_TRUE(Interstitial::adUnitId.empty());
  EXPECT_FALSE(RewardedAds::onReward);
  EXPECT_FALSE(MarketStorage::currentClickedWeapon.has_value());
  EXPECT_TRUE(FilterStorage::Filters().empty());
  EXPECT_FALSE(PromocodeModule::promocodes.has_value());
  EXPECT_EQ(ButtonManager::SelectedChannel(), 0);
  // The catalogue fixture is still in scope here, yet reading the databases after the reset must
  // give empty ones.
  EXPECT_TRUE(DataBaseHandler::WeaponDatabase().weapons.empty());
  EXPECT_TRUE(BattlePassCore::RewardDatabase().rewards.empty());
  EXPECT_TRUE(BattlePassCore::MissionsDatabase().missions.empty());
}

}  // namespace
