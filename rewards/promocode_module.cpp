// Redeeming a promo code: the checks, the reward of each kind and the used mark.
#include "rewards/promocode_module.h"

#include <string>
#include <utility>
#include <vector>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/services.h"
#include "shell/toast.h"
#include "state/drop_history.h"
#include "state/pref_keys.h"
#include "state/storage.h"

std::optional<PromocodeJson> PromocodeModule::promocodes;

namespace {
const bool kRegistered = engine::StaticState::Register("PromocodeModule", &PromocodeModule::Reset);
}  // namespace

namespace {

// The confirmation of a redeemed code, in English, Russian and Ukrainian ("{0}" what was gained).
namespace Texts {
const LayoutKit::Words GOLD{"Promo code: +{0} gold", "Промокод: +{0} золота",
                            "Промокод: +{0} золота"};
const LayoutKit::Words CASES{"Promo code: {0} × {1}", "Промокод: {0} × {1}", "Промокод: {0} × {1}"};
const LayoutKit::Words KNIFE{"Promo code: {0}", "Промокод: {0}", "Промокод: {0}"};
const LayoutKit::Words GIFTS{"Promo code: {0} × gift", "Промокод: {0} × подарок",
                             "Промокод: {0} × подарунок"};
}  // namespace Texts

// One knife drawn uniformly among the catalogue's knives; null when it has none.
const Weapon* DrawKnife() {
  std::vector<const Weapon*> knives;
  for (const Weapon& w : DataBaseHandler::WeaponDatabase().weapons) {
    if (w.isKnife) knives.push_back(&w);
  }
  engine::Random* random = engine::Ctx().random;
  if (knives.empty() || !random) return nullptr;
  return knives[static_cast<std::size_t>(random->Range(0, static_cast<int>(knives.size())))];
}

}  // namespace

void PromocodeModule::OnEnable() {
  if (!promocodes) promocodes = PromocodeJson{};
}

void PromocodeModule::OnDisable() {
  if (_errorText) _errorText->SetActive(false);
  if (_winPanel) _winPanel->SetActive(false);
}

void PromocodeModule::Ok() {
  engine::InputField* input = _inputField.get();
  if (!input || input->text().empty()) return;
  const engine::PrefsStore* prefs = engine::Ctx().prefs;
  const std::string code = PrefKeys::PromoCodeUsed(input->text());
  // Without a preferences store no code could be marked used, so none is accepted.
  if (!prefs || prefs->has(code)) {
    Error();
    return;
  }
  if (promocodes) {
    for (const Promocode& promocode : promocodes->promocodes) {
      if (PrefKeys::PromoCodeUsed(promocode.promo) == code) {
        Successfully(promocode);
        return;
      }
    }
  }
  Error();
}

bool PromocodeModule::Validate(const Promocode& promocode, std::string* why) {
  auto refuse = [why](std::string message) {
    if (why) *why = std::move(message);
    return false;
  };
  const bool counted = promocode.type == COINS || promocode.type == CASE || promocode.type == GIFT;
  if (counted) {
    const int cap = promocode.type == COINS ? MAX_COINS : MAX_ENTRIES;
    if (promocode.count <= 0) {
      return refuse("its count " + std::to_string(promocode.count) + " is not positive");
    }
    if (promocode.count > cap) {
      return refuse("its count " + std::to_string(promocode.count) + " is above the limit of " +
                    std::to_string(cap));
    }
  }
  if (promocode.type == CASE &&
      !Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, promocode.value)) {
    return refuse("the catalogue has no case \"" + promocode.value + "\"");
  }
  return true;
}

void PromocodeModule::Successfully(const Promocode& promocode) {
  // The list comes from outside: a code that would give more than the bounds, a negative amount
  // or an entry the catalogue cannot back is refused before anything is marked or given.
  std::string why;
  if (!Validate(promocode, &why)) {
    engine::LogError("promo codes: \"" + promocode.promo +
                     "\" is refused and stays unused: " + why);
    Error();
    return;
  }

  // A knife code is only marked used once there is a knife to give: with none in the catalogue
  // it would be spent for nothing.
  const Weapon* knife = nullptr;
  if (promocode.type == KNIFE) {
    knife = DrawKnife();
    if (!knife) {
      engine::LogError("promo codes: \"" + promocode.promo +
                       "\" gives a knife, but the catalogue has none; the code stays unused");
      Error();
      return;
    }
  }

  if (engine::PrefsStore* prefs = engine::Ctx().prefs) {
    prefs->setString(PrefKeys::PromoCodeUsed(promocode.promo), "");
  }
  if (_winPanel) _winPanel->SetActive(true);

  if (promocode.type == COINS) {
    ShowReward(_coinsSprite, std::to_string(promocode.count));
    Storage::AddMoney(static_cast<float>(promocode.count));
    Toast::Show(Toast::Fill(Texts::GOLD, {std::to_string(promocode.count)}));
  } else if (promocode.type == CASE) {
    // Validate made sure the catalogue has the case.
    const Case* c = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, promocode.value);
    if (c) ShowReward(c->sprite, std::to_string(promocode.count));
    for (int i = 0; i < promocode.count; ++i) {
      Storage::AddItem(ItemType::Case, promocode.value);
      DropHistory::RecordItem(DropSource::Promo, {}, ItemType::Case, promocode.value);
    }
    if (c) Toast::Show(Toast::Fill(Texts::CASES, {std::to_string(promocode.count), c->caseName}));
  } else if (promocode.type == KNIFE) {
    ShowReward(knife->sprite, knife->weaponName);
    Storage::AddItem(ItemType::Weapon, Catalogue::ItemIdText(knife->id));
    DropHistory::RecordItem(DropSource::Promo, {}, ItemType::Weapon,
                            Catalogue::ItemIdText(knife->id));
    Toast::Show(Toast::Fill(Texts::KNIFE, {knife->weaponName}));
  } else if (promocode.type == GIFT) {
    ShowReward(_giftSprite, std::to_string(promocode.count));
    for (int i = 0; i < promocode.count; ++i) {
      Storage::AddItem(ItemType::Gift, "");
      DropHistory::RecordItem(DropSource::Promo, {}, ItemType::Gift, "");
    }
    Toast::Show(Toast::Fill(Texts::GIFTS, {std::to_string(promocode.count)}));
  }

  if (engine::InputField* input = _inputField.get()) {
    input->SetText("");
    if (engine::Text* placeholder = input->placeholder.get()) placeholder->text.clear();
  }
}

void PromocodeModule::Error() {
  if (engine::InputField* input = _inputField.get()) input->SetText("");
  if (_errorText) _errorText->SetActive(true);
}

void PromocodeModule::ShowReward(const engine::PictureRef& picture, const std::string& name) {
  if (_winImage) _winImage->sprite = picture;
  if (_nameText) _nameText->text = name;
}

void PromocodeModule::OpenTG() {
  engine::Services* services = engine::Ctx().services;
  if (!services || _chatUrl.empty()) return;
  services->system().OpenURL(_chatUrl);
}
