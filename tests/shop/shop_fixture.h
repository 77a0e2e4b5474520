// Shared by the shop tests, on the shared game fixture: a small catalogue (a case at 25 gold, a
// case offered for an advert, boxes at 50 coins), an empty inventory, recording analytics, the
// local ad network with short delays, a panel controller, the advertising components, the real shop
// panel and purchase dialogs; and a scripted ad network for the tests that decide what the network
// does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlepass/battle_pass_core.h"
#include "catalogue_fixture.h"
#include "finger.h"
#include "game_fixture.h"
#include "platform/assets/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/services.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "shop/ads_controller.h"
#include "shop/interstitial.h"
#include "shop/rewarded_ads.h"
#include "shop/shop_controller.h"
#include "shop/shop_layout.h"
#include "sound_probe.h"
#include "state/storage.h"
#include "test_engine.h"

namespace shop_test {

using testing_support::RecordingAnalytics;

// One advert slot whose state the test sets; every call is written to the shared call list.
class ScriptedAd final : public engine::FullScreenAd {
 public:
  ScriptedAd(engine::AdKind kind, std::string name, std::vector<std::string>* calls)
      : kind_(kind), name_(std::move(name)), calls_(calls) {}
  engine::AdKind kind() const override { return kind_; }
  const std::string& adUnitId() const override { return name_; }
  void SetAutomaticReload(bool on) override {
    autoReload = on;
    calls_->push_back(name_ + ".autoReload");
  }
  void SetEvents(engine::AdEvents e) override {
    events = std::move(e);
    calls_->push_back(name_ + ".events");
  }
  void Load() override { calls_->push_back(name_ + ".load"); }
  bool IsLoaded() const override {
    calls_->push_back(name_ + ".isLoaded");
    return loaded;
  }
  void Show() override {
    calls_->push_back(name_ + ".show");
    loaded = false;
  }
  bool IsShowing() const override { return false; }

  bool loaded = false;
  bool autoReload = false;
  engine::AdEvents events;

 private:
  engine::AdKind kind_;
  std::string name_;
  std::vector<std::string>* calls_;
};

class ScriptedBanner final : public engine::BannerAd {
 public:
  const std::string& adUnitId() const override { return id_; }
  void Show() override {}
  void Hide() override {}
  bool IsShown() const override { return false; }

 private:
  std::string id_ = "banner";
};

class ScriptedAdNetwork final : public engine::AdNetwork {
 public:
  void SetChildDirected(bool on) override {
    child = on;
    calls.push_back(on ? "childDirected:1" : "childDirected:0");
  }
  bool childDirected() const override { return child; }
  void Initialise(std::function<void(const engine::AdInitResult&)> done) override {
    calls.push_back("initialise");
    pendingInit = std::move(done);
  }
  bool initialised() const override { return false; }
  engine::FullScreenAd& Interstitial() override { return interstitial; }
  engine::FullScreenAd& Rewarded() override { return rewarded; }
  engine::BannerAd& Banner() override { return banner; }
  // Completes the pending initialisation.
  void FinishInit(bool success) {
    engine::AdInitResult r;
    r.success = success;
    r.error = success ? "" : "no account";
    if (auto done = std::move(pendingInit)) done(r);
  }

  mutable std::vector<std::string> calls;
  bool child = true;
  std::function<void(const engine::AdInitResult&)> pendingInit;
  ScriptedAd interstitial{engine::AdKind::Interstitial, "inter", &calls};
  ScriptedAd rewarded{engine::AdKind::Rewarded, "rewarded", &calls};
  ScriptedBanner banner;
};

inline constexpr float LOAD_DELAY = 1.0f;
inline constexpr float REWARDED_COUNTDOWN = 2.0f;
inline constexpr float INTERSTITIAL_COUNTDOWN = 1.0f;

// Counts how often a panel was shown, to see a re-opened panel.
class ShowCounter final : public engine::Component {
 public:
  int shown = 0;
  void OnEnable() override { ++shown; }
  TC_COMPONENT(ShowCounter)
};

inline testing_support::CatalogueData ShopCatalogue() {
  testing_support::CatalogueData d = testing_support::SmallCatalogue();
  d.cases.cases[0].price = 25.0f;  // 1C
  d.cases.cases[1].price = 0.0f;   // FC: the advert offer
  d.boxes.boxes[0].price = 12.5f;  // 1B
  return d;
}

class ShopFixture : public testing_support::GameFixture {
 protected:
  // `agreed`: the agreement was accepted on an earlier run. `scripted`: the scripted network
  // stands in for the local one.
  explicit ShopFixture(bool agreed = true, bool scripted = false) : GameFixture(ShopCatalogue()) {
    StartPlayer({.gold = 0.0f, .coins = 0.0f, .agreed = agreed});
    engine::ServiceSettings settings;
    settings.adUnits = {"unit-i", "unit-r", "unit-b"};
    settings.ads.loadDelaySeconds = LOAD_DELAY;
    settings.ads.fillRate = 1.0f;
    settings.ads.rewardedCountdownSeconds = REWARDED_COUNTDOWN;
    settings.ads.interstitialCountdownSeconds = INTERSTITIAL_COUNTDOWN;
    settings.ads.reloadDelaySeconds = 2.0f;
    std::unique_ptr<ScriptedAdNetwork> n;
    if (scripted) {
      n = std::make_unique<ScriptedAdNetwork>();
      network = n.get();
    }
    InstallServices(settings, std::move(n));
    BuildLayout();
    Frames(1);  // first frame: the panel controller publishes itself
  }

  void BuildLayout() {
    engine::BuildScope scope(eng.scene());
    AddCanvas();
    AddPanelController();
    inter = ShopLayout::AddAdvertising(canvas);

    inventoryPanel = Placeholder("InventoryPanel", true);
    inventoryShows = inventoryPanel->AddComponent<ShowCounter>();
    shopPanel = LayoutKit::ScreenPanel("ShopPanel", canvas, {"Shop", "Магазин", "Магазин"}, false);
    ShopLayout::BuildShopPanel(shopPanel);
    shopPanel->SetActive(false);
    agreePanel = Placeholder("AgreementPanel");
    buyPanel = Dialog("BuyPanel");
    buyController = ShopLayout::BuildBuyPanel(buyPanel);
    buySilverPanel = Dialog("BuySilverPanel");
    silverController = ShopLayout::BuildBuySilverPanel(buySilverPanel);

    panels->_inventoryPanel = inventoryPanel;
    panels->_shopPanel = shopPanel;
    panels->_agreePanel = agreePanel;
    panels->_buyPanel = buyPanel;
    panels->_buySilverPanel = buySilverPanel;

    AddSound(16);
    sound->_click = clickClip;
    sound->_coins = coinsClip;
  }

  // The shell's plain overlay: a titled dialog card with a close control, hidden.
  engine::Object* Dialog(const char* name) {
    engine::Object* overlay =
        LayoutKit::Overlay(name, canvas, {"Purchase", "Покупка", "Покупка"}, {920, 1000});
    LayoutKit::CloseButton(LayoutKit::OverlayDialog(overlay),
                           [o = engine::Ref<engine::Object>(overlay)] {
                             if (o) o->SetActive(false);
                           });
    overlay->SetActive(false);
    return overlay;
  }

  // ---- counters
  void SetOpenings(int n) { eng.prefs().setInt("Count", n); }

  // ---- the local network
  engine::LocalAdNetwork& Local() { return *services->localAds(); }
  // Accepts the agreement as its panel does, then lets the network start and load.
  void AgreeAndLoad() {
    panels->Agree();
    RunFor(LOAD_DELAY + 0.2f);
  }
  // Watches the rewarded advert on the screen to its end and closes it.
  void WatchRewarded() {
    RunFor(REWARDED_COUNTDOWN + 0.2f);
    Local().Rewarded().Close();
    Frames(2);
  }

  ScriptedAdNetwork* network = nullptr;  // scripted fixtures only
  Interstitial* inter = nullptr;
  engine::Object* inventoryPanel = nullptr;
  ShowCounter* inventoryShows = nullptr;
  engine::Object* shopPanel = nullptr;
  engine::Object* agreePanel = nullptr;
  engine::Object* buyPanel = nullptr;
  engine::Object* buySilverPanel = nullptr;
  ShopController* buyController = nullptr;
  ShopController* silverController = nullptr;
};

}  // namespace shop_test
