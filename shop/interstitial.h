// Interstitial: the full-screen advert shown now and then when the player leaves the win panel.
// Every seventh opening asks for the rating prompt instead; otherwise every fourth eligible exit
// shows an advert when one is loaded. The pacing count lives for one run of the game only.
#pragma once

#include <functional>
#include <string>

#include "platform/core/object.h"

class Interstitial : public engine::Component {
 public:
  // Openings that are a multiple of this ask for the rating prompt instead of an advert.
  static constexpr int REVIEW_EVERY = 7;
  // Eligible exits from the last advert to the next one.
  static constexpr int EXITS_PER_ADVERT = 4;

  static engine::Ref<Interstitial> _instance;  // set on creation
  static std::string adUnitId;                 // a build setting, read when the slot is set up
  static int count;                            // eligible exits since the last advert

  void Awake() override;
  void OnDestroy() override;

  static void InitializeInterstitial();
  static void InitializeInterstitialCallbacks();
  static void LoadInterstitial();
  // The win panel's back button calls this before it leaves.
  void TryShowInter();
  // The number of containers opened in the player's lifetime ("Count").
  static int GetTotalOpenCases();

  // Back to a fresh run: no instance, count 0.
  static void Reset();

  TC_COMPONENT(Interstitial)
};
