// The purchase dialog: set-up for one offer, the price update and the purchase.
#include "shop/shop_controller.h"

#include <cmath>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/services.h"
#include "shell/number_format.h"
#include "shell/sound_contoller.h"
#include "shell/toast.h"
#include "state/storage.h"

namespace {

// The purchase's confirmation, in English, Russian and Ukrainian: "{0}" the container's name,
// "{1}" how many, "{2}" the total charged.
namespace Texts {
const LayoutKit::Words BOUGHT_FOR_GOLD{"Bought {0} × {1} for {2} gold",
                                       "Куплено {0} × {1} за {2} золота",
                                       "Придбано {0} × {1} за {2} золота"};
const LayoutKit::Words BOUGHT_FOR_COINS{"Bought {0} × {1} for {2} coins",
                                        "Куплено {0} × {1} за {2} монет",
                                        "Придбано {0} × {1} за {2} монет"};
}  // namespace Texts

// Without analytics the event is dropped and the purchase goes on.
void LogEvent(std::string_view name) {
  if (engine::Services* services = engine::Ctx().services) services->analytics().LogEvent(name);
}

}  // namespace

void ShopController::Awake() {
  if (engine::Slider* slider = _slider.get()) {
    // The listener ignores the value passed in, since UpdateSlider reads the slider itself through
    // Amount. The reference is checked first because the controller may be gone by the time the
    // slider moves.
    slider->onValueChanged.AddListener([self = engine::Ref<ShopController>(this)](float) {
      if (self) self->UpdateSlider();
    });
  }
}

// The offer is copied into currentCase or currentBox, so the dialog keeps no pointer into the
// catalogue. Only the field for this item type is replaced; the other may still hold an earlier
// offer, which is why UnitPrice and Buy choose by _itemType. An id that is not found empties the
// field, making the price 0 and Buy refuse.
void ShopController::Init(const std::string& id, ItemType itemType) {
  _itemType = itemType;
  if (itemType == ItemType::Case) {
    const Case* found = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, id);
    currentCase = found ? std::optional<Case>(*found) : std::nullopt;
    if (found) {
      if (engine::Image* logo = _caseLogo.get()) logo->sprite = found->sprite;
      if (engine::Text* name = _caseName.get()) name->text = found->caseName;
    }
  } else {
    const Box* found = Catalogue::FindBox(DataBaseHandler::BoxDatabase().boxes, id);
    currentBox = found ? std::optional<Box>(*found) : std::nullopt;
    if (found) {
      if (engine::Image* logo = _caseLogo.get()) logo->sprite = found->sprite;
      if (engine::Text* name = _caseName.get()) name->text = found->boxName;
    }
  }
  // The slider is reset without raising its event, so the texts, total and warning need the
  // explicit update that follows.
  if (engine::Slider* slider = _slider.get()) slider->SetValueWithoutNotify(1.0f);
  UpdateSlider();
}

// A dialog without a slider sells single units.
float ShopController::Amount() const {
  const engine::Slider* slider = _slider.get();
  return slider ? slider->value() : 1.0f;
}

float ShopController::UnitPrice() const {
  if (_itemType == ItemType::Box) return currentBox ? currentBox->price : 0.0f;
  return currentCase ? currentCase->price : 0.0f;
}

float ShopController::Balance() const {
  return _coinsType == CoinsType::Gold ? Storage::Gold() : Storage::Coins();
}

// At a price of 250 and an amount of 3 the total is 750: a balance of 700 shows the warning, a
// balance of exactly 750 does not.
void ShopController::UpdateSlider() {
  const float amount = Amount();
  if (engine::Text* count = _amountCount.get()) count->text = NumberFormat::FormatGeneral(amount);
  const float total = UnitPrice() * amount;
  if (engine::Object* warning = _notEnoughMoney.get()) warning->SetActive(total > Balance());
  // Buy charges this stored total instead of working it out again, so it must be refreshed
  // whenever the offer or the amount changes.
  _currentPrice = total;
  if (engine::Text* price = _priceText.get()) price->text = NumberFormat::FormatGeneral(total);
}

// This switches off the object the controller sits on, and everything below it.
void ShopController::HideDialog() {
  gameObject().SetActive(false);
}

void ShopController::Buy() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
  // An offer the catalogue no longer has would add entries that name nothing: refuse it.
  const bool box = _itemType == ItemType::Box;
  if ((box && !currentBox) || (!box && !currentCase)) {
    engine::LogWarning("shop: the offer is not in the catalogue; nothing bought");
    return;
  }
  // The balance is read afresh at the press, since it may have changed after the last price
  // update. A total equal to the balance goes through.
  if (_currentPrice > Balance()) {
    if (engine::Object* panel = _addMoneyPanel.get()) panel->SetActive(true);
    HideDialog();
    return;
  }
  // The currency removed here must be the one Balance compared: money for gold, coins otherwise.
  if (_coinsType == CoinsType::Gold) {
    LogEvent("buy_coins");
    Storage::RemoveMoney(_currentPrice);
  } else {
    LogEvent("buy_coins_silver");
    Storage::RemoveCoins(_currentPrice);
  }
  const std::string& id = box ? currentBox->boxId : currentCase->caseId;
  const float amount = Amount();
  int bought = 0;
  // One entry is added per unit: an amount of 3 runs with bought at 0, 1 and 2 and leaves it at 3,
  // the number the toast reports.
  for (; static_cast<float>(bought) < amount; ++bought) Storage::AddItem(_itemType, id);
  const std::string& name = box ? currentBox->boxName : currentCase->caseName;
  Toast::Show(
      Toast::Fill(_coinsType == CoinsType::Gold ? Texts::BOUGHT_FOR_GOLD : Texts::BOUGHT_FOR_COINS,
                  {name, std::to_string(bought), NumberFormat::FormatGeneral(_currentPrice)}));
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Coins();
  HideDialog();
}
