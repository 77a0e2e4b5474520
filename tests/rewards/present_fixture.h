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

class PresentFixture : public ::testing::Test {
 protected:
  explicit PresentFixture(const std::vector<PresentPair>& pairs = {{PISTOL, KNIFE},
                                                                   {RIFLE, BLADE}}) {
    testing_support::WriteFile(catalogue.dir(), std::string(PRESENT_BUTTONS_DATA) + ".json",
                               engine::ToRecordJson(PresentButtonsData{pairs}));
    catalogue.Install();
    Storage::Init();
    Storage::RemoveItem(0);  // the starting gift: tests begin with an empty inventory
    eng.prefs().setInt(std::string(PanelController::AGREE), 1);
    InstallServices();
    BuildLayout();
    Frames(1);  // first frame: the panel controller publishes itself, the network starts
  }
  ~PresentFixture() override {
    eng.scene().Clear();
    engine::Ctx().services = previousServices_;
  }

  void InstallServices() {
    engine::ServicesEnvironment env;
    env.scene = &eng.scene();
    env.clock = &eng.clock();
    env.random = &eng.random();
    env.assets = &catalogue.assets();
    engine::ServicesOptions options;
    engine::ServiceSettings settings;
    settings.adUnits = {"unit-i", "unit-r", "unit-b"};
    settings.ads.loadDelaySeconds = LOAD_DELAY;
    settings.ads.fillRate = 1.0f;
    settings.ads.rewardedCountdownSeconds = REWARDED_COUNTDOWN;
    settings.ads.reloadDelaySeconds = LOAD_DELAY;
    options.settings = settings;
    services = std::make_unique<engine::Services>(env, std::move(options));
    previousServices_ = engine::Ctx().services;
    engine::Ctx().services = services.get();
  }

  void BuildLayout() {
    engine::BuildScope scope(eng.scene());
    canvas = engine::Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
    panels = canvas->AddComponent<PanelController>();
    ShopLayout::AddAdvertising(canvas);
    panel = LayoutKit::ScreenPanel("PresentADSPanel", canvas, {"Present", "Подарок", "Подарунок"},
                                   true);
    presents = PresentLayout::BuildPresentPanel(panel);
    inspectPanel = LayoutKit::Fill("InspectPanel", canvas);
    inspectPanel->SetActive(false);
    panels->_presentAdsPanel = panel;
    panels->_inspectPanel = inspectPanel;
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng.Frame(1.0f / 60.0f);
  }
  void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  void AwaitAdvert() { RunFor(LOAD_DELAY + 0.2f); }
  // Watches the rewarded advert on the screen to its end and closes it.
  void WatchRewarded() {
    RunFor(REWARDED_COUNTDOWN + 0.2f);
    Local().Rewarded().Close();
    Frames(2);
  }
  engine::LocalAdNetwork& Local() { return *services->localAds(); }

  void Tap(const engine::Component& c) { testing_support::TapCentre(eng, c.gameObject()); }

  std::vector<StorageItem> Entries() const {
    std::vector<StorageItem> out;
    for (const StorageItem& item : Storage::GetStorage().storageItems) out.push_back(item);
    return out;
  }
  int AdCounters(bool season) const {
    const std::string key = season ? BattlePassCore::SeasonCounterTag(MissionType::Ad)
                                   : BattlePassCore::DailyCounterTag(MissionType::Ad);
    return eng.prefs().getInt(key, 0);
  }
  bool InspectShown() const { return inspectPanel->activeSelf(); }

  testing_support::TestEngine env;
  engine::Engine& eng = env.eng;
  testing_support::CatalogueFixture catalogue;
  std::unique_ptr<engine::Services> services;
  engine::Object* canvas = nullptr;
  PanelController* panels = nullptr;
  engine::Object* panel = nullptr;
  engine::Object* inspectPanel = nullptr;
  std::vector<PresentAdsButton*> presents;

 private:
  engine::Services* previousServices_ = nullptr;
};

}  // namespace present_test
