// The shared game fixture: the player's start, the services and the mini screen.
#include "game_fixture.h"

#include <utility>

#include "battlepass/battle_pass_core.h"
#include "platform/core/context.h"
#include "platform/prefs/prefs_store.h"
#include "shell/layout_kit.h"
#include "state/storage.h"

namespace testing_support {

GameFixture::~GameFixture() {
  // The screen goes while the services and the catalogue it uses are still there, then the
  // services, which read the catalogue's assets, then the catalogue.
  eng.scene().Clear();
  // The context is pointed back before the services are destroyed, so it never holds a freed
  // pointer. Without an install it was never changed and is left alone.
  if (servicesInstalled_) engine::Ctx().services = previousServices_;
  services.reset();
  catalogue_.reset();
}

CatalogueFixture& GameFixture::catalogue() {
  if (!catalogue_) catalogue_ = std::make_unique<CatalogueFixture>(catalogueData_);
  return *catalogue_;
}

void GameFixture::UseCatalogue(CatalogueData data) {
  // The check does not stop the test: the new data is still stored, but an already built catalogue
  // keeps the files it wrote from the old data.
  EXPECT_EQ(catalogue_, nullptr) << "the catalogue was already written";
  catalogueData_ = std::move(data);
}

void GameFixture::StartPlayer(const PlayerStart& start) {
  catalogue().Install();
  Storage::Init();
  if (start.emptyInventory) Storage::RemoveItem(0);
  // Money is set as a difference from the current balance, so storage must be initialised first:
  // with 100 gold held, asking for 250 adds 150.
  if (start.gold) SetGold(*start.gold);
  if (start.coins) SetCoins(*start.coins);
  if (start.agreed) eng.prefs().setInt(std::string(PanelController::AGREE), 1);
}

void GameFixture::InstallServices(const engine::ServiceSettings& settings,
                                  std::unique_ptr<engine::AdNetwork> network) {
  engine::ServicesEnvironment environment;
  environment.scene = &eng.scene();
  environment.clock = &eng.clock();
  environment.random = &eng.random();
  // Writes the catalogue's files if nothing has asked for them yet, but does not install them.
  environment.assets = &catalogue().assets();
  engine::ServicesOptions options;
  options.settings = settings;
  services = std::make_unique<engine::Services>(environment, std::move(options));
  auto a = std::make_unique<RecordingAnalytics>();
  // The raw pointer is taken before the move empties `a`; the services own the recorder, so it is
  // valid only while they keep it.
  analytics = a.get();
  services->SetAnalytics(std::move(a));
  auto g = std::make_unique<RecordingGameServices>();
  games = g.get();
  services->SetGameServices(std::move(g));
  if (network) services->SetAds(std::move(network));
  // Only the first install saves the old pointer. A second would save this fixture's own earlier
  // services, which the assignment above has already destroyed.
  if (!servicesInstalled_) previousServices_ = engine::Ctx().services;
  servicesInstalled_ = true;
  engine::Ctx().services = services.get();
}

engine::Object* GameFixture::AddCanvas() {
  canvas = engine::Object::CreateUI("Canvas");
  canvas->rectTransform()->Stretch();
  return canvas;
}

PanelController* GameFixture::AddPanelController() {
  // Needs AddCanvas first, as `canvas` is null until then.
  panels = canvas->AddComponent<PanelController>();
  return panels;
}

engine::Object* GameFixture::Placeholder(const char* name, bool active) {
  engine::Object* o = LayoutKit::Fill(name, canvas);
  o->SetActive(active);
  return o;
}

SoundContoller* GameFixture::AddSound(int effectSources) {
  sound = BuildSoundProbe(effectSources);
  return sound;
}

int GameFixture::AdCounters(bool season) const {
  const std::string key = season ? BattlePassCore::SeasonCounterTag(MissionType::Ad)
                                 : BattlePassCore::DailyCounterTag(MissionType::Ad);
  // A counter that was never written reads as 0.
  return eng.prefs().getInt(key, 0);
}

}  // namespace testing_support
