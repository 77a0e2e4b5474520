// RateСontroller: the rating prompt. The interstitial logic asks for it on every seventh opening;
// it shows on the first two requests only and never once a rating was submitted. Submitting stays
// impossible until a star is chosen; five stars open the game's store page, fewer just close the
// prompt. StarController is one star of it. (The class name's fifth letter is the Cyrillic capital
// Es; the name is kept as the rest of the game spells it.)
#pragma once

#include <string>
#include <vector>

#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

class RateСontroller : public engine::Component {
 public:
  // The prompt shows while the request count is below this.
  static constexpr int SHOWN_REQUESTS_BELOW = 3;
  // Stars that send the player to the store page.
  static constexpr int STORE_STARS_ABOVE = 4;

  engine::Ref<engine::Button> _rateButton;         // submit
  std::vector<engine::Ref<engine::Image>> _stars;  // first to last
  engine::PictureRef _activeSprite;
  engine::PictureRef _inActiveSprite;
  engine::Ref<engine::Object> _ratePanel;  // the prompt
  std::string _gameUrl;                    // the game's store page; set by the layout

  // Set on creation.
  static engine::Ref<RateСontroller> instance;

  void Awake() override;
  void OnDestroy() override;

  void ShowReview();
  void Click(int id);
  void Rate();

  // No instance; tests start from here.
  static void Reset();

  TC_COMPONENT(RateСontroller)
};

class StarController : public engine::Component {
 public:
  int _id = 0;  // its index in the prompt's stars
  engine::Ref<RateСontroller> _rateController;
  engine::Ref<engine::Button> _button;  // set by the layout; pressed to choose this star

  void Awake() override;
  void Click();

  TC_COMPONENT(StarController)
};
