// The advertising interfaces the game's advertising glue talks to: the network (child-directed
// flag, initialisation), one full-screen advert slot per kind (interstitial, rewarded) with load,
// is-loaded, show, automatic delayed reload after a failed load and event callbacks, and a banner.
// Every callback arrives on the main thread, from the frame loop, never inside the call itself.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class AdKind { Interstitial = 0, Rewarded = 1 };

enum class AdErrorCode {
  NotInitialised = 1,  // the network has not finished initialising
  NoFill = 2,          // no advert was available for this request
  NotLoaded = 3,       // show was asked with nothing loaded
  AlreadyShowing = 4,  // another full-screen advert is on the screen
};

struct AdError {
  AdErrorCode code = AdErrorCode::NoFill;
  std::string message;
};

struct AdInitResult {
  bool success = false;
  std::string error;
};

// The event handlers of one full-screen slot; unset ones are skipped.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const AdError&)> loadFailed;
  std::function<void()> opened;
  std::function<void(const AdError&)> openFailed;
  std::function<void()> closed;
  std::function<void()> earned;  // rewarded adverts only: watched to the end
};

class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual AdKind kind() const = 0;
  virtual const std::string& adUnitId() const = 0;
  // After a failed load, load again by itself after a delay.
  virtual void SetAutomaticReload(bool on) = 0;
  virtual void SetEvents(AdEvents events) = 0;
  // Requests an advert; ignored while one is loading or loaded.
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  // Shows the loaded advert (it is used up by showing); open-failed when there is none.
  virtual void Show() = 0;
  virtual bool IsShowing() const = 0;
};

class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual const std::string& adUnitId() const = 0;
  // The banner appears once the network is initialised, and stays until hidden.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // The audience flag adverts are chosen for; set before initialising.
  virtual void SetChildDirected(bool on) = 0;
  virtual bool childDirected() const = 0;
  virtual void Initialise(std::function<void(const AdInitResult&)> done) = 0;
  virtual bool initialised() const = 0;
  virtual FullScreenAd& Interstitial() = 0;
  virtual FullScreenAd& Rewarded() = 0;
  virtual BannerAd& Banner() = 0;
};

}  // namespace engine
