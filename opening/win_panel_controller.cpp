// Presenting a weapon or a gift content on the win panel.
#include "opening/win_panel_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "customization/inspect_test.h"
#include "customization/weapon_model.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/scene3d/material.h"
#include "platform/services/analytics.h"
#include "platform/services/services.h"
#include "shell/grade_texts.h"
#include "shell/language_contoller.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "state/storage.h"

namespace {

// Presents one weapon or gift: a Win overload fills in the value, name, grade and collection,
// builds a 3D model where a weapon has one, keeps the picture otherwise, then sets the back button
// and starts a coroutine that turns the title row layout on again. Both overloads first withdraw
// the offer of another opening, so OfferOpenAnother has to run after Win. FindNextOpening decides
// whether and how that opening is paid, and both the offer and the later click ask it. Labels,
// pictures and buttons are tested before use, so one absent from the layout is skipped.
void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (engine::Object* object = o.get()) object->SetActive(shown);
}

void ShowCollection(const Collection& collection, engine::Image* logo, engine::Image* background,
                    engine::Text* name) {
  if (logo) logo->sprite = collection.collectionLogoSprite;
  if (background) background->sprite = collection.collectionBgSprite;
  if (name) name->text = collection.collectionName;
}

void ShowGrade(const Rarity& grade, engine::Text* rarityText, engine::Image* background) {
  if (rarityText) {
    rarityText->text = GradeTexts::GradeName(grade);
    rarityText->color = grade.chanceColor;
  }
  if (background) background->sprite = grade.bgSprite;
}

// The stat-track counter of a model shows exactly for StatTrack skins.
void ShowStatTrack(const InspectTest* inspect, const Weapon& weapon) {
  if (inspect && inspect->statTrackObject) inspect->statTrackObject->SetActive(weapon.isStatTrack);
}

// The texts this panel composes, by language.
struct Texts {
  const char* value;      // before the item's value
  const char* inventory;  // before the number of such entries owned
  const char* buyFor;     // before the price
  const char* gold;       // after a price in gold
  const char* coins;      // after a price in coins
  const char* openAnother;
};
const Texts& CurrentTexts() {
  // Built once on first use and returned by reference. The values follow the field order of Texts,
  // so a new text goes at the same position in all three tables.
  static const Texts english{"Value: ", "In inventory: ", "Buy for ",
                             " gold",   " coins",         "Open another"};
  static const Texts russian{"Стоимость: ", "В инвентаре: ", "Купить за ",
                             " золота",     " монет",        "Открыть ещё"};
  static const Texts ukrainian{"Вартість: ", "В інвентарі: ", "Купити за ",
                               " золота",    " монет",        "Відкрити ще"};
  switch (LanguageContoller::CurrentLanguage()) {
    case SystemLanguage::Russian:
      return russian;
    case SystemLanguage::Ukrainian:
      return ukrainian;
    // A language without a table of its own reads the English one.
    default:
      return english;
  }
}

// Up to two decimals, no trailing zeros: 12, 12.5, 0.25.
std::string FormatAmount(float value) {
  // The conversion writes six decimals: 12.5 arrives as "12.500000", and 0.29f, stored slightly
  // below 0.29, still arrives as "0.290000".
  std::string text = std::to_string(static_cast<double>(value));
  const std::size_t point = text.find('.');
  if (point != std::string::npos) {
    // Keeps the point and two digits by cutting, not rounding: "12.500000" becomes "12.50" and
    // then "12.5", while 0.999 ends as "0.99".
    text.resize(std::min(text.size(), point + 3));
    while (!text.empty() && text.back() == '0') text.pop_back();
    // For 100 the text goes from "100.00" to "100.": the point stops the zero removal before it
    // reaches the whole part, and is then dropped itself.
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

// The inventory entries that pay for an opening of this kind.
ItemType OwnedType(SimulatorType kind) {
  switch (kind) {
    case SimulatorType::Case:
      return ItemType::Case;
    case SimulatorType::Box:
      return ItemType::Box;
    case SimulatorType::Fragment:
      return ItemType::Fragment;
    // Any kind not listed above is paid with gift entries.
    default:
      return ItemType::Gift;
  }
}

// A fragment opening spends ten entries, any other one.
constexpr std::size_t FRAGMENTS_PER_OPENING = 10;

bool OwnsKind(const StorageItem& entry, ItemType type, std::string_view id) {
  // The id counts for every type except gifts: any gift entry matches, whatever its itemId, which
  // is why a gift opening can be offered with an empty id.
  return entry.itemType == type && (type == ItemType::Gift || entry.itemId == id);
}

}  // namespace

engine::Ref<WinPanelController> WinPanelController::instance;

void WinPanelController::Awake() {
  instance = this;
}

void WinPanelController::OnDestroy() {
  // Clears the shared reference only while it still names this panel; if another panel has
  // registered itself in Awake since, that registration survives.
  if (instance.get() == this) instance.reset();
}

void WinPanelController::OnDisable() {
  // The model lives only as long as the panel stays enabled. CreateModel just overwrites
  // _tempModel, so this is the place where the previous model is released before the next
  // presentation.
  if (engine::Object* model = _tempModel.get()) engine::Object::Destroy(model);
  _tempModel.reset();
}

void WinPanelController::ShowPicture(bool shown) {
  // The picture and the rotation hint exclude each other: the hint makes sense only when there is
  // a model to turn.
  SetShown(_weaponImage.get(), shown);
  SetShown(_rotIcon, !shown);
}

bool WinPanelController::CreateModel(const Weapon& weapon) {
  engine::Object* model =
      WeaponModel::Instantiate(weapon, _mainContainer.get(), _mainWeaponMaterial);
  // Leaves _tempModel and the material untouched, so on false the caller can go straight to the
  // picture.
  if (!model) return false;
  _tempModel = model;
  SetTexture(weapon);
  return true;
}

void WinPanelController::Win(const Weapon& weapon, TypeBack typeBack) {
  HideOpenAnother();
  ShowValue(weapon.price);
  if (auto* horiz = _horiz.get()) horiz->SetEnabled(false);
  SetShown(_collectionImage.get(), true);
  SetShown(_collectionText.get(), true);
  // The sprite is set even when a model is expected, so the picture is ready if CreateModel fails.
  if (engine::Image* picture = _weaponImage.get()) picture->sprite = weapon.sprite;

  if (const Collection* collection = Catalogue::FindCollection(
          DataBaseHandler::CollectionDatabase().collections, weapon.collectionId)) {
    ShowCollection(*collection, _collectionImage.get(), _bgImage.get(), _collectionText.get());
  }
  if (const Rarity* grade =
          Catalogue::FindDisplayRarity(DataBaseHandler::RarityDatabase().rarities, weapon)) {
    if (engine::Text* name = _weaponText.get()) {
      name->text = weapon.isStatTrack ? STAT_TRACK_PREFIX + weapon.weaponName : weapon.weaponName;
    }
    ShowGrade(*grade, _rarityText.get(), _gradBg.get());
  }

  if (CreateModel(weapon)) {
    ShowPicture(false);
    // The component may be missing from a model; the rotation is then skipped, and ShowStatTrack
    // accepts the null pointer.
    InspectTest* inspect = _tempModel->GetComponent<InspectTest>();
    // Charms and stickers keep the angle they rest at; weapons turn to show their best side.
    if (inspect && !weapon.isCharm && !weapon.isSticker) inspect->SetPreviewRotation();
    ShowStatTrack(inspect, weapon);
  } else {
    ShowPicture(true);
  }
  SetBackButton(typeBack);
  // Started last, when the texts are filled and the objects switched, so the row is laid out from
  // its final contents.
  StartCoroutine(EnableHorizAfter(HORIZ_DELAY_SECONDS));
}

void WinPanelController::Win(const Gift& gift) {
  HideOpenAnother();
  ShowValue(gift.price);
  if (auto* horiz = _horiz.get()) horiz->SetEnabled(false);
  SetShown(_weaponImage.get(), true);
  if (engine::Image* picture = _weaponImage.get()) picture->sprite = gift.sprite;

  if (const Collection* collection = Catalogue::FindCollection(
          DataBaseHandler::CollectionDatabase().collections, gift.collectionId)) {
    ShowCollection(*collection, _collectionImage.get(), _bgImage.get(), _collectionText.get());
  }
  if (const Rarity* grade =
          Catalogue::FindRarityById(DataBaseHandler::RarityDatabase().rarities, gift.rarityId)) {
    if (engine::Text* name = _weaponText.get()) name->text = gift.giftName;
    ShowGrade(*grade, _rarityText.get(), _gradBg.get());
  }
  // Starts from the plain picture without a hint. Only a model created below reverses this through
  // ShowPicture(false), so gifts that are not weapons, or whose weapon id is unknown, stay as they
  // are here.
  SetShown(_rotIcon, false);

  if (gift.itemType == ItemType::Weapon) {
    if (const Weapon* weapon =
            Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, gift.itemId)) {
      if (CreateModel(*weapon)) {
        ShowPicture(false);
        // A gift content keeps the angle its model rests at.
        ShowStatTrack(_tempModel->GetComponent<InspectTest>(), *weapon);
        if (weapon->isStatTrack) {
          if (engine::Text* name = _weaponText.get()) {
            // Replaces the plain name written above; this happens only once the model exists, so a
            // gift shown as a picture keeps its name without the prefix.
            name->text = GIFT_STAT_TRACK_PREFIX + gift.giftName;
          }
        }
      } else {
        ShowPicture(true);
      }
    }
  }
  SetBackButton(TypeBack::Inventory);
  StartCoroutine(UpdateHoriz());
}

void WinPanelController::SetTexture(const Weapon& weapon) {
  engine::Material* m = _mainWeaponMaterial.get();
  if (!m) return;
  // An empty reference clears a slot. The same material serves one weapon after another, so
  // without the loop a weapon lacking a height map would be drawn with the one of the weapon
  // before it.
  const engine::TextureRef none;
  for (const char* slot :
       {"_MainTex", "_BumpMap", "_OcclusionMap", "_DetailMask", "_DetailAlbedoMap",
        "_DetailNormalMap", "_ParallaxMap", "_MetallicGlossMap"}) {
    m->SetTexture(slot, none);
  }
  m->SetInt("_Metallic", 0);
  // Off by default and switched on again below only together with a normal map, so the keyword and
  // the "_BumpMap" slot agree.
  m->DisableKeyword("_NORMALMAP");

  if (weapon.albedo) m->SetTexture("_MainTex", weapon.albedo);
  if (weapon.metalic) m->SetTexture("_MetallicGlossMap", weapon.metalic);
  if (weapon.normalMap) {
    m->EnableKeyword("_NORMALMAP");
    m->SetTexture("_BumpMap", weapon.normalMap);
  }
  if (weapon.heightMap) m->SetTexture("_ParallaxMap", weapon.heightMap);
  if (weapon.occlussin) m->SetTexture("_OcclusionMap", weapon.occlussin);
  if (weapon.detailMask) m->SetTexture("_DetailMask", weapon.detailMask);
  if (weapon.detailAlbedo) m->SetTexture("_DetailAlbedoMap", weapon.detailAlbedo);
  // The detail normal map is deliberately left off: "_DetailNormalMap" stays clear.
}

void WinPanelController::SetBackButton(TypeBack typeBack) {
  engine::Button* back = _backButton.get();
  if (!back) return;
  // Listeners add up, so without this a panel presented twice would run the actions of both
  // presentations on one click.
  back->onClick.RemoveAllListeners();
  // On the way out an interstitial advert may be shown, as its pacing rule decides.
  if (typeBack == TypeBack::Inventory) {
    // The lambda captures the advert reference by value and not the panel itself; the panel
    // controller is looked up at the moment of the click.
    back->onClick.AddListener([inter = _inter] {
      if (Interstitial* i = inter.get()) i->TryShowInter();
      if (PanelController* panels = PanelController::instance.get()) panels->OpenInventoryPanel();
    });
  } else {
    back->onClick.AddListener([inter = _inter] {
      if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
      if (Interstitial* i = inter.get()) i->TryShowInter();
      if (PanelController* panels = PanelController::instance.get()) {
        panels->OpenMarketItemFromMarket();
      }
    });
  }
}

engine::Routine WinPanelController::UpdateHoriz() {
  co_await engine::WaitForEndOfFrame{};
  if (auto* horiz = _horiz.get()) horiz->SetEnabled(true);
}

engine::Routine WinPanelController::EnableHorizAfter(float realSeconds) {
  co_await engine::WaitForSecondsRealtime{realSeconds};
  // The reference is resolved after the wait, not before it, because the row may have gone in the
  // meantime.
  if (auto* horiz = _horiz.get()) horiz->SetEnabled(true);
}

void WinPanelController::Close() {
  if (PanelController* panels = PanelController::instance.get()) panels->OpenInventoryPanel();
}

// ---- Value and the next opening ----------------------------------------------------------------

void WinPanelController::ShowValue(float value) {
  engine::Text* label = _valueText.get();
  if (!label) return;
  // Zero and negative values hide the label and leave its old text in place. A price of 12.5 in
  // English reads "Value: 12.5 G".
  label->gameObject().SetActive(value > 0.0f);
  // U+00A0 keeps the amount and its sign together.
  if (value > 0.0f) label->text = CurrentTexts().value + FormatAmount(value) + "\u00a0G";
}

void WinPanelController::HideOpenAnother() {
  if (engine::Button* button = _openAnotherButton.get()) button->gameObject().SetActive(false);
  // Without an id OpenAnother refuses every kind but gifts; _anotherKind keeps its last value.
  _anotherId.clear();
}

WinPanelController::NextOpening WinPanelController::FindNextOpening(SimulatorType kind,
                                                                    std::string_view id) {
  NextOpening next;
  const ItemType owned = OwnedType(kind);
  const std::size_t needed = kind == SimulatorType::Fragment ? FRAGMENTS_PER_OPENING : 1;
  for (const StorageItem& entry : Storage::GetStorage().storageItems) {
    if (!OwnsKind(entry, owned, id)) continue;
    next.storageIds.push_back(entry.storageId);
    // Stops as soon as the payment is complete, so with 23 matching fragments only the first ten
    // ids in storage order are taken.
    if (next.storageIds.size() == needed) break;
  }
  if (next.storageIds.size() == needed) {
    next.possible = true;
    return next;
  }
  // A partial payment is dropped: nine fragments give an empty list and, since fragments are not
  // sold, an opening that is not possible.
  next.storageIds.clear();
  // Only cases and boxes are sold, for gold and coins; a case priced 0 is an advert offer.
  if (kind == SimulatorType::Case) {
    const Case* c = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, id);
    // A balance equal to the price is enough: at a price of 150, 150 gold buys the case and 149
    // does not.
    if (c && c->price > 0.0f && c->price <= Storage::Gold()) {
      // The values follow the field order of NextOpening: possible, no stored ids yet, buy, type,
      // price. The id to spend exists only after OpenAnother has bought the entry.
      next = {true, {}, true, ItemType::Case, c->price};
    }
  } else if (kind == SimulatorType::Box) {
    const Box* b = Catalogue::FindBox(DataBaseHandler::BoxDatabase().boxes, id);
    if (b && b->price > 0.0f && b->price <= Storage::Coins()) {
      next = {true, {}, true, ItemType::Box, b->price};
    }
  }
  return next;
}

void WinPanelController::OfferOpenAnother(SimulatorType kind, std::string_view id) {
  // Withdraws the previous offer first, so each early return below leaves the button hidden.
  HideOpenAnother();
  engine::Button* button = _openAnotherButton.get();
  if (!button) return;
  const NextOpening next = FindNextOpening(kind, id);
  if (!next.possible) return;
  _anotherKind = kind;
  _anotherId = std::string(id);
  const Texts& texts = CurrentTexts();
  if (engine::Text* label = button->gameObject().GetComponentInChildren<engine::Text>(true)) {
    label->text = texts.openAnother;
  }
  if (engine::Text* note = _openAnotherNote.get()) {
    if (next.buy) {
      note->text = std::string(texts.buyFor) + FormatAmount(next.price) +
                   (next.buyType == ItemType::Case ? texts.gold : texts.coins);
    } else {
      std::size_t count = 0;
      // Counts every matching entry, not just those the next opening spends: with 23 fragments the
      // note says 23, although ten will go.
      for (const StorageItem& entry : Storage::GetStorage().storageItems) {
        if (OwnsKind(entry, OwnedType(kind), id)) ++count;
      }
      note->text = texts.inventory + std::to_string(count);
    }
  }
  button->gameObject().SetActive(true);
}

void WinPanelController::OpenAnother() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
  // An empty id means no offer is standing, except for gifts, where the id plays no part in the
  // search.
  if (_anotherId.empty() && _anotherKind != SimulatorType::Gift) return HideOpenAnother();
  // Local copies stay intact even if a call below leads to HideOpenAnother, which clears
  // _anotherId.
  const SimulatorType kind = _anotherKind;
  const std::string id = _anotherId;
  // Checked again now: the balance or the entries may have changed since the offer was made.
  NextOpening next = FindNextOpening(kind, id);
  if (!next.possible) return HideOpenAnother();
  if (next.buy) {
    engine::Services* services = engine::Ctx().services;
    if (next.buyType == ItemType::Case) {
      if (services) services->analytics().LogEvent("buy_coins");
      Storage::RemoveMoney(next.price);
    } else {
      if (services) services->analytics().LogEvent("buy_coins_silver");
      Storage::RemoveCoins(next.price);
    }
    Storage::AddItem(next.buyType, id);
    // Takes the last entry as the one just bought, so this relies on AddItem appending to
    // storageItems. From here a bought opening and an owned one continue alike.
    next.storageIds = {Storage::GetStorage().storageItems.back().storageId};
    if (SoundContoller* sound = SoundContoller::instance.get()) sound->Coins();
  }
  if (Interstitial* i = _inter.get()) i->TryShowInter();
  if (PanelController* panels = PanelController::instance.get()) {
    panels->OpenCasePanel(kind, id, next.storageIds);
  }
}
