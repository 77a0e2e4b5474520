// The start-up fetch, the update notifications and the apply step of the remote configuration.
#include "rewards/remote_config_controller.h"

#include <optional>
#include <string>

#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/prefs/record_json.h"
#include "platform/services/services.h"
#include "rewards/promocode_json.h"
#include "rewards/promocode_module.h"

namespace {

engine::RemoteConfig* Service() {
  engine::Services* services = engine::Ctx().services;
  return services ? &services->remoteConfig() : nullptr;
}

}  // namespace

void RemoteConfigController::OnEnable() {
  engine::RemoteConfig* config = Service();
  if (!config || _subscribed) return;
  _updateSubscription = config->SubscribeUpdates(
      [self = engine::Ref<RemoteConfigController>(this)](const engine::ConfigUpdate& update) {
        if (self) self->OnConfigUpdated(update);
      });
  _subscribed = true;
}

void RemoteConfigController::OnDisable() {
  engine::RemoteConfig* config = Service();
  if (config && _subscribed) config->UnsubscribeUpdates(_updateSubscription);
  _subscribed = false;
  _updateSubscription = 0;
}

void RemoteConfigController::Start() {
  engine::RemoteConfig* config = Service();
  if (!config) return;
  // Each step goes on from the previous one's completion, on the main thread. The controller may
  // be gone by then (the screen torn down), so every step checks it is still there.
  const engine::Ref<RemoteConfigController> self(this);
  config->CheckDependencies([self](engine::DependencyStatus) {
    engine::RemoteConfig* afterCheck = Service();
    if (!self || !afterCheck) return;
    // A failed fetch is not special: whatever values the service then holds are activated.
    afterCheck->FetchAsync(0.0, [self](const engine::FetchResult&) {
      engine::RemoteConfig* afterFetch = Service();
      if (!self || !afterFetch) return;
      afterFetch->ActivateAsync([self](bool) {
        if (!self) return;
        engine::LogInfo("Remote config values activated.");
        self->ApplyRemoteConfig();
      });
    });
  });
}

void RemoteConfigController::OnConfigUpdated(const engine::ConfigUpdate& update) {
  if (update.failed()) {
    engine::LogInfo("Error occurred while listening: " + update.error);
    return;
  }
  std::string keys;
  for (const std::string& key : update.updatedKeys) {
    if (!keys.empty()) keys += ", ";
    keys += key;
  }
  engine::LogInfo("Updated keys: " + keys);
  engine::RemoteConfig* config = Service();
  if (!config) return;
  config->ActivateAsync([self = engine::Ref<RemoteConfigController>(this)](bool) {
    if (self) self->ApplyRemoteConfig();
  });
}

void RemoteConfigController::ApplyRemoteConfig() {
  engine::RemoteConfig* config = Service();
  if (!config) return;
  std::string error;
  std::optional<PromocodeJson> read =
      engine::FromRecordJson<PromocodeJson>(config->GetValue(PROMOCODES_KEY), &error);
  if (!read) {
    engine::LogWarning(std::string("remote config: \"") + PROMOCODES_KEY +
                       "\" cannot be read, the code list stays as it was: " + error);
    return;
  }
  PromocodeModule::promocodes = std::move(*read);
}
