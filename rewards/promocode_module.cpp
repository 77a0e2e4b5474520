// Redeeming a promo code: the checks, the reward of each kind and the used mark.
#include "rewards/promocode_module.h"

#include <vector>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/services.h"
#include "state/pref_keys.h"
#include "state/storage.h"

std::optional<PromocodeJson> PromocodeModule::promocodes;

namespace {
const bool kRegistered = engine::StaticState::Register("PromocodeModule", &PromocodeModule::Reset);
}  // namespace

namespace {

// One knife drawn uniformly among the catalogue's knives; null when it has none.
const Weapon* DrawKnife() {
  std::vector<const Weapon*> knives;
  for (const Weapon& w : DataBaseHandler::WeaponDatabase().weapons) {
    if (w.isKnife) knives.push_back(&w);
  }
  engine::Random* random = engine::Ctx().random;
  if (knives.empty() || !random) return nullptr;
  return knives[random->Range(0, static_cast<int>(knives.size()))];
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

void PromocodeModule::Successfully(const Promocode& promocode) {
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
  } else if (promocode.type == CASE) {
    const Case* c = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, promocode.value);
    if (c) {
      ShowReward(c->sprite, std::to_string(promocode.count));
    } else {
      // Such entries can be neither opened nor sold; they are given all the same, as the code
      // says, and the authoring slip is left for the log.
      engine::LogWarning("promo codes: \"" + promocode.promo + "\" gives the case \"" +
                         promocode.value + "\", which the catalogue does not have");
    }
    for (int i = 0; i < promocode.count; ++i) Storage::AddItem(ItemType::Case, promocode.value);
  } else if (promocode.type == KNIFE) {
    ShowReward(knife->sprite, knife->weaponName);
    Storage::AddItem(ItemType::Weapon, Catalogue::ItemIdText(knife->id));
  } else if (promocode.type == GIFT) {
    ShowReward(_giftSprite, std::to_string(promocode.count));
    for (int i = 0; i < promocode.count; ++i) Storage::AddItem(ItemType::Gift, "");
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
