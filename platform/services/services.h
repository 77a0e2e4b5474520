// Services: the outside services of one run — analytics, remote configuration, adverts, game
// services, notifications and the system — each behind its narrow interface, owned here together
// with the loop that delivers their callbacks on the main thread. The engine builds one and points
// Ctx().services at it. Tests may put a substitute in place of any service (SetAnalytics, ...).
//
// Files: analytics.jsonl and services.sqlite (leaderboards, notification channels and reminders)
// in the data directory; in memory when there is none.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ad_network.h"
#include "platform/services/analytics.h"
#include "platform/services/game_services.h"
#include "platform/services/notifications.h"
#include "platform/services/process_launcher.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_settings.h"
#include "platform/services/system_services.h"

namespace engine {

class AssetStore;
class Clock;
class Random;
class Scene;
class ServiceDatabase;
class ServiceLoop;
class JsonlAnalytics;
class LocalRemoteConfig;
class LocalAdNetwork;
class LocalGameServices;
class LocalNotifications;
class DesktopSystem;

struct ServicesOptions {
  // Where analytics.jsonl and services.sqlite live; empty keeps everything in memory.
  std::filesystem::path dataDir;
  // The remote configuration source given on the command line (a file path or an http:// URL);
  // it wins over the settings' source. With neither, the shipped remote_config asset is read.
  std::string remoteConfig;
  // The build settings; read from the asset store ("settings") when absent.
  std::optional<ServiceSettings> settings;
  // Starts the browser and the desktop notifier; the real fork/exec launcher when null.
  std::shared_ptr<ProcessLauncher> launcher;
};

// What the services use of the engine.
struct ServicesEnvironment {
  Scene* scene = nullptr;              // required: the frame loop and the screen
  const Clock* clock = nullptr;        // required: timestamps and reminder times
  Random* random = nullptr;            // advert fill draws (every load fills when null)
  const AssetStore* assets = nullptr;  // settings, default configuration, advert pictures
};

class Services {
 public:
  Services(const ServicesEnvironment& env, ServicesOptions options);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The services of the installed context (null when none is installed).
  static Services* Current();

  Analytics& analytics() { return *analytics_; }
  RemoteConfig& remoteConfig() { return *remoteConfig_; }
  AdNetwork& ads() { return *ads_; }
  GameServices& gameServices() { return *gameServices_; }
  Notifications& notifications() { return *notifications_; }
  SystemServices& system() { return *system_; }

  const ServiceSettings& settings() const { return settings_; }
  ServiceLoop& loop() { return *loop_; }
  ServiceDatabase& database() { return *db_; }
  // The remote configuration source in use: a file path, an http:// URL, or empty.
  const std::string& remoteConfigSource() const { return remoteConfigSource_; }

  // The local implementations, null once a substitute has replaced them.
  JsonlAnalytics* localAnalytics() const;
  LocalRemoteConfig* localRemoteConfig() const;
  LocalAdNetwork* localAds() const;
  LocalGameServices* localGameServices() const;
  LocalNotifications* localNotifications() const;
  DesktopSystem* desktopSystem() const;

  // Substitutes for tests.
  void SetAnalytics(std::unique_ptr<Analytics> s) { analytics_ = std::move(s); }
  void SetRemoteConfig(std::unique_ptr<RemoteConfig> s) { remoteConfig_ = std::move(s); }
  void SetAds(std::unique_ptr<AdNetwork> s) { ads_ = std::move(s); }
  void SetGameServices(std::unique_ptr<GameServices> s) { gameServices_ = std::move(s); }
  void SetNotifications(std::unique_ptr<Notifications> s) { notifications_ = std::move(s); }
  void SetSystem(std::unique_ptr<SystemServices> s) { system_ = std::move(s); }

  // Where the remote configuration comes from: the command line's source, else the settings'
  // (relative paths are in the asset directory), else the shipped remote_config asset.
  static std::string ResolveRemoteConfigSource(const std::string& commandLine,
                                               const ServiceSettings& settings,
                                               const AssetStore* assets);

 private:
  // Declared first: destroyed last, after every service that posts to it or stores in it.
  std::unique_ptr<ServiceLoop> loop_;
  std::unique_ptr<ServiceDatabase> db_;
  std::shared_ptr<ProcessLauncher> launcher_;
  std::unique_ptr<Notifier> notifier_;
  ServiceSettings settings_;
  std::string remoteConfigSource_;

  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<RemoteConfig> remoteConfig_;
  std::unique_ptr<AdNetwork> ads_;
  std::unique_ptr<GameServices> gameServices_;
  std::unique_ptr<Notifications> notifications_;
  std::unique_ptr<SystemServices> system_;
};

}  // namespace engine
