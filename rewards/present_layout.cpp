// The present panel: the explanation at the top and the present cards below it, each a button
// with the common weapon on the left, the rare one on the right and the advert strip at the bottom.
#include "rewards/present_layout.h"

#include <optional>
#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "platform/assets/asset_store.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "rewards/present_ads_button.h"
#include "shell/layout_kit.h"

namespace {

// What the player reads here, in English, Russian and Ukrainian.
namespace Texts {
// Turns the weapon pairs of the layout data into a column of pressable cards. BuildPresentPanel
// puts up the explanation, gets the list from LoadPairs, looks up both ids of a pair in the weapon
// catalogue and hands the two weapons to PresentCard, which calls WeaponHalf once per side. A
// finished card carries a PresentAdsButton holding the two ids, and these components go back to
// the caller in list order. The catalogue has to be loaded first, since a pair whose ids are not
// found gets no card.
const LayoutKit::Words WATCH_ADVERT{"Watch advert", "Смотреть рекламу", "Дивитися рекламу"};
const LayoutKit::Words WATCH_ADVERT_GET_ONE_TWO{
    "Watch an advert to get one of two skins.",
    "Посмотрите рекламу и получите один из двух скинов.",
    "Перегляньте рекламу та отримайте один із двох скінів."};
}  // namespace Texts

}  // namespace

namespace PresentLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using LayoutKit::CAPTION_SIZE;
using LayoutKit::Place;

constexpr float CARD_WIDTH = LayoutKit::CONTENT_WIDTH;
// A half starts 20 below the top edge and is 260 high, so it ends at 280; the advert strip, 80
// high and 20 above the bottom edge, begins at 380 - 20 - 80 = 280. Changing this height,
// HALF_SIZE or the strip alone makes them overlap or drift apart.
constexpr float CARD_HEIGHT = 380.0f;
constexpr float CARD_GAP = 32.0f;
constexpr float CARDS_TOP = 120.0f;  // below the explanation
constexpr Vec2 HALF_SIZE{470.0f, 260.0f};
constexpr float NAME_MIN_SIZE = 26.0f;

constexpr const char* COMMON_GLOW = "UI/Present/present";
constexpr const char* RARE_GLOW = "UI/Present/present_rare";

std::optional<PresentButtonsData> LoadPairs() {
  const engine::AssetStore* assets = engine::Ctx().assets;
  // Preset for the case where there is no store to ask; LoadRecord is handed the same string for
  // its own reason.
  std::string error = "no asset store";
  std::optional<PresentButtonsData> data =
      assets ? assets->LoadRecord<PresentButtonsData>(PRESENT_BUTTONS_DATA, &error) : std::nullopt;
  if (!data) engine::LogError("presents: " + error + "; the panel has no presents");
  return data;
}

// One weapon of a card with its glow, picture, name and chance.
void WeaponHalf(Object* card, const char* name, Vec2 anchor, float x, const Weapon& weapon,
                const char* glow, const char* chance) {
  // Inside the 260 high half the picture covers 10 to 160 from the top, the name 160 to 210 and
  // the chance 212 to 260, so a taller row runs into its neighbour.
  Object* half = Place(name, card, anchor, {x, -20}, HALF_SIZE);
  // The glow is created first because siblings are drawn in order: the picture and the texts then
  // lie over it.
  engine::Image* back =
      LayoutKit::AddDecoration(LayoutKit::Fill("Glow", half), glow, {1, 1, 1, 0.45f});
  back->preserveAspect = true;
  engine::Image* picture = LayoutKit::AddDecoration(
      Place("Image", half, {0.5f, 1}, {0, -10}, {320, 150}), weapon.sprite.path);
  picture->preserveAspect = true;
  engine::Text* label = LayoutKit::AddText(Place("Name", half, {0.5f, 0}, {0, 50}, {450, 50}),
                                           weapon.weaponName, CAPTION_SIZE);
  label->bestFit = true;
  label->minFontSize = NAME_MIN_SIZE;
  LayoutKit::AddText(Place("Chance", half, {0.5f, 0}, {0, 0}, {200, 48}), chance, CAPTION_SIZE,
                     TextAnchor::MiddleCenter, LayoutKit::ACCENT, true);
}

PresentAdsButton* PresentCard(Object* content, int index, const Weapon& common,
                              const Weapon& rare) {
  // The index counts from zero: cards 0, 1 and 2 sit at -120, -532 and -944, a step of 380 + 32 =
  // 412. The names count from one, so the first card is "Present1".
  Object* card = Place("Present" + std::to_string(index + 1), content, {0.5f, 1},
                       {0, -(CARDS_TOP + static_cast<float>(index) * (CARD_HEIGHT + CARD_GAP))},
                       {CARD_WIDTH, CARD_HEIGHT});
  engine::Image* back = LayoutKit::AddSliced(card, "UI/Panels/tile", 36.0f);
  auto* present = card->AddComponent<PresentAdsButton>();
  // Only the ids are kept, so the component holds no reference into the catalogue's vector.
  present->first = common.id;
  present->second = rare.id;
  engine::Button* button = card->AddComponent<engine::Button>();
  button->targetGraphic = back;
  present->button = button;

  // The halves mirror each other, each 24 in from its own edge. The percentages are plain
  // captions: changing them alters what the player reads, not anything handed to the button.
  WeaponHalf(card, "Common", {0, 1}, 24, common, COMMON_GLOW, "85%");
  WeaponHalf(card, "Rare", {1, 1}, -24, rare, RARE_GLOW, "15%");

  Object* strip = Place("Watch", card, {0.5f, 0}, {0, 20}, {620, 80});
  LayoutKit::AddDecoration(Place("Advert", strip, {0, 0.5f}, {0, 0}, {80, 80}), "UI/Icons/advert",
                           LayoutKit::ACCENT)
      ->preserveAspect = true;
  // The caption starts right of the icon.
  LayoutKit::Localize(
      LayoutKit::AddText(LayoutKit::Fill("Caption", strip, 100), "", LayoutKit::BODY_SIZE,
                         TextAnchor::MiddleLeft, LayoutKit::TEXT, true),
      Texts::WATCH_ADVERT);
  return present;
}

}  // namespace

std::vector<PresentAdsButton*> BuildPresentPanel(Object* panel) {
  Object* content = LayoutKit::PanelContent(panel);
  if (!content) content = panel;
  // Built before the list is loaded, so the explanation stands even when there are no presents.
  LayoutKit::LocalLabel("Text", Place("Hint", content, {0.5f, 1}, {0, 0}, {CARD_WIDTH, 100}),
                        Texts::WATCH_ADVERT_GET_ONE_TWO, CAPTION_SIZE, TextAnchor::MiddleCenter,
                        LayoutKit::TEXT_MUTED);

  std::vector<PresentAdsButton*> presents;
  std::optional<PresentButtonsData> data = LoadPairs();
  if (!data) return presents;
  const std::vector<Weapon>& weapons = DataBaseHandler::WeaponDatabase().weapons;
  for (const PresentPair& pair : data->buttons) {
    const Weapon* common = Catalogue::FindWeaponById(weapons, pair.first);
    const Weapon* rare = Catalogue::FindWeaponById(weapons, pair.second);
    if (!common || !rare) {
      engine::LogError("presents: weapon ids " + std::to_string(pair.first) + " and " +
                       std::to_string(pair.second) + " are not both in the catalogue");
      continue;
    }
    // The card's place is the number of cards built so far, not the pair's place in the list, so a
    // skipped pair leaves no hole: with the second of three pairs skipped, the third becomes
    // "Present2" at -532.
    presents.push_back(PresentCard(content, static_cast<int>(presents.size()), *common, *rare));
  }
  return presents;
}

}  // namespace PresentLayout
