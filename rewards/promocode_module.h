// PromocodeModule: the promo panel. A typed code that is in the current list and was never
// redeemed on this installation gives its reward at once (gold, cases, a random knife or gifts),
// shows it on the success panel and is marked used in the preferences under its lower-case form;
// any other code shows the error text. The panel also opens the players' chat channel.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "rewards/promocode_json.h"

class PromocodeModule : public engine::Component {
 public:
  // The reward kinds of Promocode::type.
  static constexpr std::string_view COINS = "Coins";
  static constexpr std::string_view CASE = "Case";
  static constexpr std::string_view KNIFE = "Knife";
  static constexpr std::string_view GIFT = "Gift";

  // Bounds on what one code may give. The list comes from outside the build, so a count outside
  // these refuses the code (it stays unused): at most 1,000,000 gold, at most 100 cases or gifts.
  static constexpr int MAX_COINS = 1000000;
  static constexpr int MAX_ENTRIES = 100;

  // Whether a code may be granted as it stands: a positive count within the bounds for "Coins",
  // "Case" and "Gift", and for "Case" a case id the catalogue has. `why` says what is wrong.
  static bool Validate(const Promocode& promocode, std::string* why = nullptr);

  // The current code list, shared by every panel; not set until the remote value is applied or a
  // panel is first shown, replaced at every apply.
  static std::optional<PromocodeJson> promocodes;

  engine::Ref<engine::InputField> _inputField;  // where the player types the code
  engine::Ref<engine::Object> _errorText;       // hidden in the layout
  engine::Ref<engine::Object> _winPanel;        // the success panel, hidden in the layout
  engine::PictureRef _giftSprite;               // shown for gift rewards
  engine::PictureRef _coinsSprite;              // shown for gold rewards
  engine::Ref<engine::Image> _winImage;         // the reward's picture on the success panel
  engine::Ref<engine::Text> _nameText;          // the reward's label on the success panel
  // The chat-channel invitation, a build setting ("chatUrl" of the settings); never remote data.
  std::string _chatUrl;

  void OnEnable() override;
  void OnDisable() override;

  // The confirm button.
  void Ok();
  // The chat-channel button: opens the invitation in the system's browser.
  void OpenTG();

  // Back to "not set"; tests start from here.
  static void Reset() { promocodes.reset(); }

  TC_COMPONENT(PromocodeModule)

 private:
  void Successfully(const Promocode& promocode);
  void Error();
  void ShowReward(const engine::PictureRef& picture, const std::string& name);
};
