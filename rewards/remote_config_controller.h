// RemoteConfigController: brings the remote configuration in at start (check, fetch anew,
// activate) and applies its "promocodes" value to the promo panels' shared code list; while shown
// it listens for changes of the document, so new codes take effect while the game runs.
#pragma once

#include "platform/core/object.h"
#include "platform/services/remote_config.h"

class RemoteConfigController : public engine::Component {
 public:
  // The remote value holding the record JSON of PromocodeJson.
  static constexpr const char* PROMOCODES_KEY = "promocodes";

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // Reads "promocodes" into PromocodeModule::promocodes; a value that cannot be read leaves the
  // list as it was.
  void ApplyRemoteConfig();

  TC_COMPONENT(RemoteConfigController)

 private:
  void OnConfigUpdated(const engine::ConfigUpdate& update);

  int _updateSubscription = 0;
  bool _subscribed = false;
};
