// Services: building the local services from the settings and the data directory.
#include "platform/services/services.h"

#include <cstdlib>

#include "platform/assets/asset_store.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/services/desktop_notifier.h"
#include "platform/services/desktop_system.h"
#include "platform/services/http_client.h"
#include "platform/services/jsonl_analytics.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/local_game_services.h"
#include "platform/services/local_notifications.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/service_database.h"
#include "platform/services/service_loop.h"
#include "platform/services/web_services.h"

namespace engine {

// Builds the run's services in dependency order and takes them down in reverse. The loop,
// database, launcher and notifier come first because the services are handed references to them;
// the settings come next, since the remote configuration source, the adverts and the leaderboards
// are derived from them. Callers then work through the interfaces, while the local accessors at
// the end cast back to the concrete classes. A missing scene or clock stops the program at once.
Services::Services(const ServicesEnvironment& env, ServicesOptions options) {
  if (!env.scene || !env.clock) {
    LogError("services: built without a scene or a clock");
    std::abort();
  }
  loop_ = std::make_unique<ServiceLoop>(*env.scene);
  db_ = std::make_unique<ServiceDatabase>(options.dataDir);
  launcher_ = options.launcher ? options.launcher : std::make_shared<ExecLauncher>();
#ifdef __EMSCRIPTEN__
  notifier_ = std::make_unique<WebNotifier>();
#else
  notifier_ = std::make_unique<DesktopNotifier>(*launcher_);
#endif

  // Settings passed in the options win outright and the asset is then not read. With neither
  // settings nor an asset store, settings_ keeps its defaults.
  if (options.settings) {
    settings_ = *options.settings;
  } else if (env.assets) {
    std::string error;
    settings_ = ServiceSettings::Load(*env.assets, &error);
    if (!error.empty()) LogWarning("services: " + error + "; default settings are used");
  }
  // Needs settings_ filled in already, and must come before the remote configuration is built from
  // its result.
  remoteConfigSource_ = ResolveRemoteConfigSource(options.remoteConfig, settings_, env.assets);

  analytics_ = std::make_unique<JsonlAnalytics>(*env.clock, options.dataDir);
  LocalRemoteConfig::Options rc;
  rc.source = remoteConfigSource_;
  remoteConfig_ = std::make_unique<LocalRemoteConfig>(*loop_, rc);
  LocalAdNetwork::Options ads;
  ads.ads = settings_.ads;
  ads.units = settings_.adUnits;
  ads.random = env.random;
  ads.assets = env.assets;
  ads_ = std::make_unique<LocalAdNetwork>(*env.scene, *loop_, ads);
  LocalGameServices::Options gs;
  gs.assets = env.assets;
  // A leaderboard without an identifier in the settings is left out, so boards holds zero, one or
  // two entries.
  if (!settings_.leaderboards.openings.empty()) {
    gs.boards.push_back({settings_.leaderboards.openings, "Containers opened"});
  }
  if (!settings_.leaderboards.winnings.empty()) {
    gs.boards.push_back({settings_.leaderboards.winnings, "Total winnings"});
  }
  gameServices_ = std::make_unique<LocalGameServices>(*env.scene, *loop_, *db_, gs);
  notifications_ = std::make_unique<LocalNotifications>(*loop_, *db_, *env.clock, *notifier_);
#ifdef __EMSCRIPTEN__
  system_ = std::make_unique<WebSystem>();
#else
  system_ = std::make_unique<DesktopSystem>(*launcher_);
#endif
}

// Substitutes set through the setters are destroyed here as well. The notifier is left to member
// destruction, which runs in reverse order of declaration and so removes it before the launcher it
// was built with.
Services::~Services() {
  // The services go before the loop, the database and the launcher they use.
  system_.reset();
  notifications_.reset();
  gameServices_.reset();
  ads_.reset();
  remoteConfig_.reset();
  analytics_.reset();
}

Services* Services::Current() {
  return Ctx().services;
}

std::string Services::ResolveRemoteConfigSource(const std::string& commandLine,
                                                const ServiceSettings& settings,
                                                const AssetStore* assets) {
  // Returned exactly as typed: a relative path here is not joined to the asset directory, unlike
  // one from the settings.
  if (!commandLine.empty()) return commandLine;
  if (!settings.remoteConfig.empty()) {
    // Checked before the path handling, which would otherwise take a URL for a relative path and
    // put the asset root in front of it.
    if (IsHttpUrl(settings.remoteConfig)) return settings.remoteConfig;
    std::filesystem::path p(settings.remoteConfig);
    // With the root "assets", "live/rc.json" becomes "assets/live/rc.json". An absolute path stays
    // as it is, and so does a relative one when there is no asset store.
    if (p.is_relative() && assets) p = assets->root() / p;
    return p.string();
  }
  // Reached only when neither the command line nor the settings name a source. If the asset does
  // not exist either, the result is empty.
  if (assets && assets->Exists("remote_config", ".json")) {
    return assets->Resolve("remote_config", ".json").string();
  }
  return {};
}

// This cast and the ones below check the object's real type, so they follow whatever the setters
// last installed.
JsonlAnalytics* Services::localAnalytics() const {
  return dynamic_cast<JsonlAnalytics*>(analytics_.get());
}
LocalRemoteConfig* Services::localRemoteConfig() const {
  return dynamic_cast<LocalRemoteConfig*>(remoteConfig_.get());
}
LocalAdNetwork* Services::localAds() const {
  return dynamic_cast<LocalAdNetwork*>(ads_.get());
}
LocalGameServices* Services::localGameServices() const {
  return dynamic_cast<LocalGameServices*>(gameServices_.get());
}
LocalNotifications* Services::localNotifications() const {
  return dynamic_cast<LocalNotifications*>(notifications_.get());
}
// Null in the web build too, where the constructor installs a WebSystem.
DesktopSystem* Services::desktopSystem() const {
  return dynamic_cast<DesktopSystem*>(system_.get());
}

}  // namespace engine
