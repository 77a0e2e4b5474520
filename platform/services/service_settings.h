// The build settings the outside services read (assets/settings.json): the ad-unit identifiers,
// the local ad network's behaviour, the leaderboard identifiers, the links the game opens, and
// where the remote configuration comes from. Missing members keep the defaults below.
#pragma once

#include <optional>
#include <string>

#include "platform/assets/asset_ref.h"
#include "platform/prefs/record_json.h"

namespace engine {

class AssetStore;

struct AdUnitSettings {
  std::string interstitial;
  std::string rewarded;
  std::string banner;
};
RECORD_JSON(AdUnitSettings, interstitial, rewarded, banner)

struct AdSettings {
  bool childDirected = false;
  float loadDelaySeconds = 1.5f;              // from a load request to its outcome
  float fillRate = 1.0f;                      // 0..1, the share of loads that get an advert
  float rewardedCountdownSeconds = 5.0f;      // watched this long, a rewarded advert pays out
  float interstitialCountdownSeconds = 3.0f;  // an interstitial can be closed after this long
  float reloadDelaySeconds = 5.0f;            // the automatic reload after a failed load waits this
  PictureRef housePicture;                    // the full-screen advert picture
  PictureRef bannerPicture;                   // the banner strip picture
};
RECORD_JSON(AdSettings, childDirected, loadDelaySeconds, fillRate, rewardedCountdownSeconds,
            interstitialCountdownSeconds, reloadDelaySeconds, housePicture, bannerPicture)

struct LeaderboardSettings {
  std::string openings;  // containers opened in the player's lifetime
  std::string winnings;  // lifetime winnings
};
RECORD_JSON(LeaderboardSettings, openings, winnings)

struct ServiceSettings {
  AdUnitSettings adUnits;
  AdSettings ads;
  LeaderboardSettings leaderboards;
  std::string privacyPolicyUrl;
  std::string storeUrl;
  std::string chatUrl;
  // The remote configuration source: a path relative to the asset directory, or an http:// URL.
  std::string remoteConfig;

  static constexpr const char* kAssetPath = "settings";

  // Reads the settings asset. A missing or unreadable one gives the defaults, with the reason in
  // `error`.
  static ServiceSettings Load(const AssetStore& assets, std::string* error = nullptr);
};
RECORD_JSON(ServiceSettings, adUnits, ads, leaderboards, privacyPolicyUrl, storeUrl, chatUrl,
            remoteConfig)

}  // namespace engine
