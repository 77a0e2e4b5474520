// The promo panel built by its own builder on a canvas of its own, beside the remote-config
// controller, on an engine whose remote configuration is a real file in a temporary directory.
// The catalogue is the small shared one with a second knife; the storage starts empty. Tests write
// the document, Start() (the first frame's fetch), then type and tap as a finger does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue_fixture.h"
#include "finger.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/process_launcher.h"
#include "platform/services/services.h"
#include "platform/ui/ui_system.h"
#include "rewards/promo_layout.h"
#include "rewards/promocode_module.h"
#include "rewards/remote_config_controller.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/toast.h"
#include "state/storage.h"
#include "test_engine.h"

namespace promo_test {

inline constexpr int KNIFE_FANG = 4;  // the shared catalogue's knife
inline constexpr int KNIFE_HOOK = 40;

inline testing_support::CatalogueData TwoKnives() {
  testing_support::CatalogueData d = testing_support::SmallCatalogue();
  Weapon hook;
  hook.id = KNIFE_HOOK;
  hook.weaponName = "Knife | Hook";
  hook.caseId = "1C";
  hook.rarityCaseId = "CASE4";
  hook.price = 300;
  hook.sprite = engine::PictureRef{"Weapons/w40"};
  hook.collectionId = "C1";
  hook.isKnife = true;
  d.weapons.weapons.push_back(hook);
  return d;
}

inline testing_support::CatalogueData NoKnives() {
  testing_support::CatalogueData d = testing_support::SmallCatalogue();
  for (Weapon& w : d.weapons.weapons) w.isKnife = false;
  return d;
}

// The remote document's "promocodes" value for a list of codes.
inline std::string CodesValue(const std::vector<Promocode>& codes) {
  return engine::ToRecordJson(PromocodeJson{codes});
}

class PromoFixture : public ::testing::Test {
 protected:
  explicit PromoFixture(const testing_support::CatalogueData& data = TwoKnives(),
                        bool prefsOnDisk = false)
      : configPath(dir.path() / "remote_config.json"),
        dataDir(prefsOnDisk ? dir.path() / "data" : std::filesystem::path()),
        catalogue(data) {
    eng = std::make_unique<engine::Engine>(Options());
    catalogue.Install();
    Storage::Init();
    Storage::RemoveItem(0);  // the starting gift: tests begin with an empty inventory
    BuildLayout();
  }
  ~PromoFixture() override { eng->scene().Clear(); }

  engine::EngineOptions Options() {
    engine::EngineOptions o = testing_support::TestOptions();
    o.remoteConfig = configPath.string();
    o.dataDir = dataDir;
    o.serviceLauncher = launcher;
    return o;
  }

  void BuildLayout() {
    engine::BuildScope scope(eng->scene());
    canvas = engine::Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
    panel = LayoutKit::ScreenPanel("PromoPanel", canvas, {"Promo codes", "Промокоды", "Промокоди"},
                                   false);
    module = PromoLayout::BuildPromoPanel(panel);
    panel->SetActive(false);
    controller = PromoLayout::AddRemoteConfigController(canvas);
    toast = shell::BuildToast(canvas)->GetComponent<Toast>();
  }
  // The confirmation on screen now; empty when none is shown.
  std::string ToastText() { return toast ? toast->Message() : "(no toast)"; }

  // Writes the remote document: the "promocodes" value as given, beside any other members.
  void WriteDocument(std::string_view promocodes,
                     nlohmann::json others = nlohmann::json::object()) {
    others["promocodes"] = promocodes;
    WriteRaw(others.dump());
  }
  void WriteDocument(const std::vector<Promocode>& codes) { WriteDocument(CodesValue(codes)); }
  void WriteRaw(std::string_view text) {
    testing_support::WriteFile(dir.path(), configPath.filename().string(), text);
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng->Frame(1.0f / 60.0f);
  }
  // The first frames: the controller's check, fetch, activation and apply.
  void Start() { Frames(10); }
  // Lets the service notice a changed file and the controller apply it.
  void AwaitUpdate() {
    services().localRemoteConfig()->PollNow();
    Frames(10);
  }

  void OpenPanel() {
    panel->SetActive(true);
    Frames(1);
  }
  void ClosePanel() {
    panel->SetActive(false);
    Frames(1);
  }

  void Tap(const engine::Object& o) { testing_support::TapCentre(*eng, o); }
  // Types into the code field and presses the confirm button.
  void Redeem(std::string_view code) {
    Tap(Part("CodeInput"));
    eng->input().TypeText(code);
    Frames(1);
    Tap(Part("Confirm"));
  }

  engine::Object& Part(std::string_view name) {
    engine::Object* o = panel->Find(std::string("Content/") + std::string(name));
    if (!o) o = panel->Find(std::string("Content/WinPanel/") + std::string(name));
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  bool ErrorShown() { return Part("ErrorText").activeInHierarchy(); }
  bool WinShown() { return Part("WinPanel").activeInHierarchy(); }
  std::string InputText() { return module->_inputField->text(); }
  std::string Placeholder() { return module->_inputField->placeholder->text; }
  std::string WinPicture() { return module->_winImage->sprite.path; }
  std::string WinName() { return module->_nameText->text; }

  engine::Services& services() { return eng->services(); }
  engine::PrefsStore& prefs() { return eng->prefs(); }
  std::vector<StorageItem> Entries() {
    std::vector<StorageItem> out;
    for (const StorageItem& item : Storage::GetStorage().storageItems) out.push_back(item);
    return out;
  }

  testing_support::TempDir dir;
  std::filesystem::path configPath;
  std::filesystem::path dataDir;
  std::shared_ptr<engine::DryRunLauncher> launcher = std::make_shared<engine::DryRunLauncher>();
  std::unique_ptr<engine::Engine> eng;
  testing_support::CatalogueFixture catalogue;
  engine::Object* canvas = nullptr;
  engine::Object* panel = nullptr;
  PromocodeModule* module = nullptr;
  RemoteConfigController* controller = nullptr;
  Toast* toast = nullptr;
};

}  // namespace promo_test
