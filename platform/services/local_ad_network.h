// LocalAdNetwork: a house ad network that needs no network. Initialisation completes on the next
// frame; a load completes after the configured delay and is filled at the configured rate (drawn
// from the injectable random source); a shown advert is a full-screen overlay with the house
// advert picture, a countdown and a close control. A rewarded advert pays out only once its
// countdown has run out; an interstitial can be closed once its countdown has run out. The banner
// is a strip along the bottom of the screen.
#pragma once

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/services/ad_network.h"
#include "platform/services/service_settings.h"

namespace engine {

class AssetStore;
class Button;
class LocalAdNetwork;
class Random;
class Scene;
class ServiceLoop;
class Text;

class LocalFullScreenAd final : public FullScreenAd {
 public:
  LocalFullScreenAd(LocalAdNetwork& network, AdKind kind, std::string adUnitId);
  ~LocalFullScreenAd() override;

  AdKind kind() const override { return kind_; }
  const std::string& adUnitId() const override { return adUnitId_; }
  void SetAutomaticReload(bool on) override { autoReload_ = on; }
  void SetEvents(AdEvents events) override { events_ = std::move(events); }
  void Load() override;
  bool IsLoaded() const override { return loaded_; }
  void Show() override;
  bool IsShowing() const override { return showing_; }

  bool IsLoading() const;
  bool automaticReload() const { return autoReload_; }
  // A reload scheduled after a failed load is waiting.
  bool reloadPending() const;
  // The advert on the screen (null when none) and its parts.
  Object* overlay() const { return overlay_.get(); }
  Button* closeButton() const { return close_.get(); }
  Text* countdownText() const { return countdown_.get(); }
  float remainingSeconds() const;
  // The close control: ends the advert; a rewarded one pays only if its countdown has completed.
  void Close();

 private:
  friend class LocalAdNetwork;
  void FinishLoad();
  void Tick();
  void BuildOverlay();
  float countdownSeconds() const;

  LocalAdNetwork& network_;
  AdKind kind_;
  std::string adUnitId_;
  AdEvents events_;
  bool autoReload_ = false;
  bool loaded_ = false;
  bool showing_ = false;
  bool countdownDone_ = false;
  double shownAt_ = 0;
  int loadTimer_ = 0;
  int reloadTimer_ = 0;
  Ref<Object> overlay_;
  Ref<Button> close_;
  Ref<Text> countdown_;
};

class LocalBannerAd final : public BannerAd {
 public:
  LocalBannerAd(LocalAdNetwork& network, std::string adUnitId);
  ~LocalBannerAd() override;
  const std::string& adUnitId() const override { return adUnitId_; }
  void Show() override;
  void Hide() override;
  bool IsShown() const override { return strip_.get() != nullptr; }
  // The strip on the screen, null while hidden.
  Object* strip() const { return strip_.get(); }

  static constexpr float kHeight = 160.0f;  // canvas units

 private:
  friend class LocalAdNetwork;
  void Build();

  LocalAdNetwork& network_;
  std::string adUnitId_;
  bool wanted_ = false;
  Ref<Object> strip_;
};

class LocalAdNetwork final : public AdNetwork {
 public:
  struct Options {
    AdSettings ads;
    AdUnitSettings units;
    Random* random = nullptr;            // the fill draws; every load is filled when null
    const AssetStore* assets = nullptr;  // the advert pictures; plain panels without
  };

  LocalAdNetwork(Scene& scene, ServiceLoop& loop, Options options);
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  void SetChildDirected(bool on) override { childDirected_ = on; }
  bool childDirected() const override { return childDirected_; }
  void Initialise(std::function<void(const AdInitResult&)> done) override;
  bool initialised() const override { return initialised_; }
  LocalFullScreenAd& Interstitial() override { return *interstitial_; }
  LocalFullScreenAd& Rewarded() override { return *rewarded_; }
  LocalBannerAd& Banner() override { return *banner_; }

  const AdSettings& settings() const { return options_.ads; }
  // The full-screen advert on the screen, if any.
  LocalFullScreenAd* showing() const;

 private:
  friend class LocalFullScreenAd;
  friend class LocalBannerAd;
  bool DrawFill();

  Scene& scene_;
  ServiceLoop& loop_;
  Options options_;
  bool childDirected_ = false;
  bool initialised_ = false;
  bool initialising_ = false;
  int ticker_ = 0;
  std::unique_ptr<LocalFullScreenAd> interstitial_;
  std::unique_ptr<LocalFullScreenAd> rewarded_;
  std::unique_ptr<LocalBannerAd> banner_;
};

}  // namespace engine
