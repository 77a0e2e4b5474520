// The present panel built by its own builder on a canvas of its own, beside the advertising
// components and a panel controller whose inspection view is a plain overlay, on the local ad
// network with short delays. The catalogue is the small shared one; the storage starts empty; the
// layout data names the present pairs each test gives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "catalogue_fixture.h"
#include "finger.h"
#include "game_fixture.h"
#include "platform/core/context.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/services.h"
#include "rewards/present_ads_button.h"
#include "rewards/present_layout.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"
#include "shop/rewarded_ads.h"
#include "shop/shop_layout.h"
#include "state/storage.h"
#include "test_engine.h"

namespace present_test {

inline constexpr int PISTOL = 1;  // the shared catalogue's plain skin
inline constexpr int RIFLE = 2;
inline constexpr int KNIFE = 4;
inline constexpr int BLADE = 8;

inline constexpr float LOAD_DELAY = 1.0f;
inline constexpr float REWARDED_COUNTDOWN = 2.0f;

class PresentFixture : public testing_support::GameFixture {
 protected:
  explicit PresentFixture(const std::vector<PresentPair>& pairs = {{PISTOL, KNIFE},
                                                                   {RIFLE, BLADE}}) {
    testing_support::WriteFile(catalogue().dir(), std::string(PRESENT_BUTTONS_DATA) + ".json",
                               engine::ToRecordJson(PresentButtonsData{pairs}));
    StartPlayer();
    engine::ServiceSettings settings;
    settings.adUnits = {"unit-i", "unit-r", "unit-b"};
    settings.ads.loadDelaySeconds = LOAD_DELAY;
    settings.ads.fillRate = 1.0f;
    settings.ads.rewardedCountdownSeconds = REWARDED_COUNTDOWN;
    settings.ads.reloadDelaySeconds = LOAD_DELAY;
    InstallServices(settings);
    BuildLayout();
    Frames(1);  // first frame: the panel controller publishes itself, the network starts
  }

  void BuildLayout() {
    engine::BuildScope scope(eng.scene());
    AddCanvas();
    AddPanelController();
    ShopLayout::AddAdvertising(canvas);
    panel = LayoutKit::ScreenPanel("PresentADSPanel", canvas, {"Present", "Подарок", "Подарунок"},
                                   true);
    presents = PresentLayout::BuildPresentPanel(panel);
    inspectPanel = Placeholder("InspectPanel");
    panels->_presentAdsPanel = panel;
    panels->_inspectPanel = inspectPanel;
  }

  void AwaitAdvert() { RunFor(LOAD_DELAY + 0.2f); }
  // Watches the rewarded advert on the screen to its end and closes it.
  void WatchRewarded() {
    RunFor(REWARDED_COUNTDOWN + 0.2f);
    Local().Rewarded().Close();
    Frames(2);
  }
  engine::LocalAdNetwork& Local() { return *services->localAds(); }

  std::vector<StorageItem> Entries() const {
    std::vector<StorageItem> out;
    for (const StorageItem& item : Storage::GetStorage().storageItems) out.push_back(item);
    return out;
  }
  bool InspectShown() const { return inspectPanel->activeSelf(); }

  engine::Object* panel = nullptr;
  engine::Object* inspectPanel = nullptr;
  std::vector<PresentAdsButton*> presents;
};

}  // namespace present_test
