// Every caption fits, in every language: the real screen of a returning player with a varied
// inventory is walked panel by panel, dialog by dialog and menu by menu in English, Russian and
// Ukrainian (lists at their start and at their far end), and every label that is drawn is laid
// out with the renderer's own text layout. A label fails when it
//   - breaks a word between its letters, loses lines, or runs out of its rectangle;
//   - is a pill button's caption and wraps, or wraps leaving a short word or a number alone;
//   - has letters outside the card, button or dialog it is drawn on, under a sibling control or
//     another label's letters, under a later part of its panel (the tab bar), or cut by a list's
//     edge across the way the list scrolls;
//   - is drawn far smaller than the same label of the neighbouring tiles.
// The message names the object path, the language, the text and the step of the walk.
//
// Failures in panels whose fixes are still on their way are listed in kKnownFailures; a listed
// pair that no longer fails is a failure too, so the list only ever shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/data_base_handler.h"
#include "inventory/item.h"
#include "market/market_scroll_item.h"
#include "music/music_player_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_walk.h"
#include "platform/ui/utf8.h"
#include "ranks/rank_controller.h"
#include "records/records_layout.h"
#include "shell/screen_fixture.h"
#include "shell/toast.h"
#include "state/drop_history.h"
#include "state/pref_keys.h"
#include "state/storage.h"

namespace screen_test {
namespace {

using engine::Intersect;
using engine::Object;
using engine::Rect;
using engine::Text;

// A label that does not fit, found on one step of the walk.
struct Finding {
  std::string path;
  std::string text;
  std::string problem;
  std::string step;
};

// (object path, language) pairs known to fail while their panels are being reworked elsewhere.
// A "#" in a path stands for the number of a list row ("inventoryItem#" for every inventory
// tile). Empty this list as the fixes land: the test fails on a pair here that no longer fails.
struct KnownFailure {
  const char* path;
  SystemLanguage language;
};
constexpr SystemLanguage EN = SystemLanguage::English;
constexpr SystemLanguage RU = SystemLanguage::Russian;
constexpr SystemLanguage UK = SystemLanguage::Ukrainian;
const std::vector<KnownFailure> kKnownFailures = {};

// Whether `path` matches a known failure's path, "#" standing for one or more digits.
bool PathMatches(std::string_view pattern, std::string_view path) {
  std::size_t i = 0, j = 0;
  while (i < pattern.size() && j < path.size()) {
    if (pattern[i] == '#') {
      if (path[j] < '0' || path[j] > '9') return false;
      while (j < path.size() && path[j] >= '0' && path[j] <= '9') ++j;
      ++i;
    } else if (pattern[i++] != path[j++]) {
      return false;
    }
  }
  return i == pattern.size() && j == path.size();
}

bool IsControl(const Object& o) {
  return o.GetComponent<engine::Selectable>() != nullptr ||
         o.GetComponent<engine::InputField>() != nullptr;
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\n") - first + 1);
}

std::string Fmt(float v) {
  std::ostringstream s;
  s << std::lround(v);
  return s.str();
}

// A drawn label with its layout and where its letters are on the canvas.
struct DrawnLabel {
  const Text* text = nullptr;
  Rect bounds;  // the label's rect on the canvas
  engine::TextLayout layout;
  Rect ink;  // the laid-out letters on the canvas (cap height to baseline, a little below)
  bool hasInk = false;
};

DrawnLabel Measure(const engine::UIDrawItem& item, const Text& text) {
  DrawnLabel d;
  d.text = &text;
  d.bounds = item.bounds;
  const engine::Vec2 size{item.local.width, item.local.height};
  d.layout = text.Layout(size);
  const float sx = size.x > 0 ? item.bounds.width / size.x : 1.0f;
  const float sy = size.y > 0 ? item.bounds.height / size.y : 1.0f;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const engine::TextPiece& p : d.layout.pieces) {
    if (Trimmed(p.text).empty()) continue;
    // Capitals reach about 0.73 em above the baseline; descenders about 0.2 below.
    const float px0 = p.origin.x, px1 = p.origin.x + p.width;
    const float py0 = p.origin.y - 0.2f * p.size, py1 = p.origin.y + 0.73f * p.size;
    x0 = d.hasInk ? std::min(x0, px0) : px0;
    y0 = d.hasInk ? std::min(y0, py0) : py0;
    x1 = d.hasInk ? std::max(x1, px1) : px1;
    y1 = d.hasInk ? std::max(y1, py1) : py1;
    d.hasInk = true;
  }
  d.ink = {item.bounds.x + x0 * sx, item.bounds.y + y0 * sy, (x1 - x0) * sx, (y1 - y0) * sy};
  return d;
}

// What is wrong with one label's own fit; empty when it fits.
std::string FitProblem(const DrawnLabel& d, engine::Vec2 size) {
  const engine::TextLayout& l = d.layout;
  if (l.brokeWord) return "breaks inside a word";
  if (l.truncated) return "loses lines (" + Fmt(size.y) + " high)";
  // Half a unit of slack for rounding; below the last baseline only descenders hang, so a line
  // may use the space under its letters.
  if (l.size.x > size.x + 0.5f) {
    return "overflows its rectangle (" + Fmt(l.size.x) + " wide in " + Fmt(size.x) + ")";
  }
  const float descent = engine::UIFont().Descent(l.fontSize);
  if (l.size.y > size.y + descent + 0.5f) {
    return "overflows its rectangle (" + Fmt(l.size.y) + " high in " + Fmt(size.y) + ")";
  }
  return {};
}

class TextFit : public ScreenFixture, public ::testing::WithParamInterface<SystemLanguage> {
 protected:
  TextFit() {
    prefs().setInt(PanelController::AGREE, 1);
    prefs().setString(PrefKeys::NICKNAME, "Игрок_Гравець_1");
    prefs().setString("Language", std::string(SystemLanguageName(GetParam())));
  }

  // Every drawn label now: its own fit, its letters inside what it is drawn on, against its
  // siblings, and its size against its peers'.
  void Check(const std::string& step) {
    Frame(2);
    eng.ui().UpdateLayout();
    std::vector<engine::UIDrawItem> items = eng.ui().CollectDrawList();
    std::map<const Object*, DrawnLabel> labels;
    std::map<const Object*, Rect> clips;
    std::vector<const Object*> order;
    for (const engine::UIDrawItem& item : items) {
      const auto* text = dynamic_cast<const Text*>(item.graphic);
      if (!text || text->drawColor().a <= 0.01f) continue;
      if (Trimmed(text->PlainText()).empty()) continue;
      if (item.clipped && !item.bounds.Overlaps(item.clip)) continue;
      labels[&text->gameObject()] = Measure(item, *text);
      clips[&text->gameObject()] = item.clip;
      order.push_back(&text->gameObject());
      ++labelsChecked_;
    }
    for (const Object* o : order) {
      const DrawnLabel& d = labels[o];
      const engine::Vec2 size = o->size();
      std::string problem = FitProblem(d, size);
      if (problem.empty()) problem = Wrapping(*o, d);
      if (problem.empty() && d.hasInk) problem = OutsideBacking(*o, d);
      if (problem.empty() && d.hasInk) problem = Overlap(*o, d, labels);
      if (problem.empty() && d.hasInk) problem = Covered(*o, Intersect(d.ink, clips[o]));
      if (problem.empty() && d.hasInk) problem = CutByList(*o, d.ink, clips[o]);
      if (!problem.empty()) Record(*o, *d.text, problem, step);
    }
    UnevenPeers(order, labels, step);
  }

  // The nearest ancestor the label is drawn on: a control, or an object with a visible picture.
  static const Object* Backing(const Object& o) {
    for (const Object* a = o.parent(); a; a = a->parent()) {
      if (IsControl(*a)) return a;
      const auto* image = a->GetComponent<engine::Image>();
      if (image && image->enabled() && image->color.a > 0.05f && !image->sprite.path.empty()) {
        return a;
      }
    }
    return nullptr;
  }

  // The caption of a pill button: the one label on a button drawn as one picture (a tile with a
  // name under its picture is not a pill).
  static bool IsCaption(const Object& o) {
    const Object* button = nullptr;
    for (const Object* a = &o; a && !button; a = a->parent()) {
      if (IsControl(*a)) button = a;
    }
    if (!button || button->GetComponentsInChildren<Text>().size() != 1) return false;
    int pictures = 0;
    for (const engine::Image* image : button->GetComponentsInChildren<engine::Image>()) {
      pictures += image->sprite.path.empty() ? 0 : 1;
    }
    return pictures <= 1;
  }

  // A button's caption stays on one line; a wrapped text leaves no short word or bare number
  // alone on a line ("SELL FOR 112" over "G").
  static std::string Wrapping(const Object& o, const DrawnLabel& d) {
    if (d.layout.lineCount <= 1) return {};
    if (IsCaption(o)) {
      return "a button caption wrapped onto " + std::to_string(d.layout.lineCount) + " lines";
    }
    std::map<float, std::string> lines;  // by baseline, top line last
    for (const engine::TextPiece& p : d.layout.pieces) lines[p.origin.y] += p.text;
    bool first = true;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it, first = false) {
      if (first) continue;
      const std::string line = Trimmed(it->second);
      const bool oneWord = line.find(' ') == std::string::npos;
      const bool number =
          !line.empty() && line.find_first_not_of("0123456789.,+-") == std::string::npos;
      if (oneWord && (number || engine::utf8::CountCodepoints(line) <= 3)) {
        return "wraps and leaves \"" + line + "\" alone on a line";
      }
    }
    return {};
  }

  // Letters outside the card, button or dialog they are drawn on.
  std::string OutsideBacking(const Object& o, const DrawnLabel& d) {
    const Object* backing = Backing(o);
    if (!backing) return {};
    const Rect b = eng.ui().CanvasRect(*backing);
    const float slack = 1.0f;
    if (d.ink.x < b.x - slack || d.ink.xMax() > b.xMax() + slack || d.ink.y < b.y - slack ||
        d.ink.yMax() > b.yMax() + slack) {
      return "sticks out of " + backing->name;
    }
    return {};
  }

  // The first sibling control or sibling label the letters run into: siblings of the label and
  // of each of its ancestors up to what it is drawn on (a dialog's title against the dialog's ✕).
  std::string Overlap(const Object& o, const DrawnLabel& d,
                      const std::map<const Object*, DrawnLabel>& labels) {
    const Object* backing = Backing(o);
    for (const Object* self = &o; self && self->parent(); self = self->parent()) {
      const Object* parent = self->parent();
      for (int i = 0; i < parent->childCount(); ++i) {
        const Object* sib = parent->GetChild(i);
        if (sib == self || !sib->activeInHierarchy()) continue;
        Rect other;
        bool has = false;
        if (IsControl(*sib)) {
          other = eng.ui().CanvasRect(*sib);
          has = eng.ui().IsVisible(*sib);
        } else if (auto it = labels.find(sib); it != labels.end() && it->second.hasInk) {
          other = it->second.ink;
          has = true;
        }
        if (has && other.width > 0 && other.height > 0 && d.ink.Overlaps(other)) {
          return "overlaps " + sib->Path().substr(parent->Path().size() + 1);
        }
      }
      if (self == backing) break;
    }
    return {};
  }

  // The visible letters hidden under a part drawn after the label's own part of its panel (a
  // panel's content running under its tab bar), or under the top bar.
  std::string Covered(const Object& o, const Rect& visible) {
    if (visible.width <= 0 || visible.height <= 0) return {};
    const Object* canvas = Find("Canvas");
    for (const Object* part = &o; part && part->parent(); part = part->parent()) {
      const Object* parent = part->parent();
      const bool panelPart = parent->parent() == canvas;
      const bool panel = parent == canvas;
      if (!panelPart && !panel) continue;
      bool later = false;
      for (int i = 0; i < parent->childCount(); ++i) {
        const Object* sib = parent->GetChild(i);
        if (sib == part) {
          later = true;
          continue;
        }
        if (!later || !sib->activeInHierarchy() || (panel && sib->name != "TopBar")) continue;
        if (IsOverlay(*sib)) continue;  // a dialog lies above its panel on purpose
        const auto* image = sib->GetComponent<engine::Image>();
        if (!image || !image->enabled() || image->color.a < 0.9f) continue;
        if (visible.Overlaps(eng.ui().CanvasRect(*sib))) return "hidden under " + sib->name;
      }
      if (panel) break;
    }
    return {};
  }

  // Letters cut by the edge of a list across the way it scrolls (a sideways list cut at its top
  // or bottom can never be scrolled to show them).
  static std::string CutByList(const Object& o, const Rect& ink, const Rect& clip) {
    const engine::ScrollRect* list = nullptr;
    for (const Object* a = o.parent(); a && !list; a = a->parent()) {
      list = a->GetComponent<engine::ScrollRect>();
    }
    if (!list) return {};
    const float slack = 1.0f;
    const bool cutAcross = ink.x < clip.x - slack || ink.xMax() > clip.xMax() + slack;
    const bool cutAlong = ink.y < clip.y - slack || ink.yMax() > clip.yMax() + slack;
    const bool seen = ink.Overlaps(clip);
    if (seen && !list->horizontal && cutAcross) return "cut at the side of its list";
    if (seen && !list->vertical && cutAlong) return "cut at the top or bottom of its list";
    return {};
  }

  // Labels in the same place of sibling tiles (Day1/Name ... Day7/Name) are drawn at one size.
  void UnevenPeers(const std::vector<const Object*>& order,
                   const std::map<const Object*, DrawnLabel>& labels, const std::string& step) {
    // Peers: same label name, in tiles of one size whose names differ only in their digits.
    std::map<std::string, std::vector<const Object*>> groups;
    for (const Object* o : order) {
      const Object* tile = o->parent();
      if (!tile || !tile->parent() || IsControl(*o)) continue;
      std::string kind;
      for (char c : tile->name) {
        if (c < '0' || c > '9') kind += c;
      }
      const engine::Vec2 t = tile->size();
      groups[tile->parent()->Path() + "/" + kind + "/" + o->name + "@" + Fmt(t.x) + "x" + Fmt(t.y)]
          .push_back(o);
    }
    for (const auto& [key, members] : groups) {
      if (members.size() < 2) continue;
      float hi = 0;
      for (const Object* m : members) hi = std::max(hi, labels.at(m).layout.fontSize);
      for (const Object* m : members) {
        const float size = labels.at(m).layout.fontSize;
        // A shrink of up to a seventh reads as the same size; more looks like a different style.
        if (size < hi * 0.85f) {
          Record(*m, *labels.at(m).text,
                 "drawn at size " + Fmt(size) + " beside its peers at " + Fmt(hi), step);
        }
      }
    }
  }

  void Record(const Object& o, const Text& text, const std::string& problem,
              const std::string& step) {
    const std::string path = o.Path();
    if (seen_.insert(path + "\n" + text.PlainText()).second) {
      findings_.push_back({path, text.PlainText(), problem, step});
    }
  }

  // Fails on each finding not known, and on each known pair of this language that passed.
  void Report() {
    const std::string lang(SystemLanguageName(GetParam()));
    std::vector<const char*> known;
    for (const KnownFailure& k : kKnownFailures) {
      if (k.language == GetParam()) known.push_back(k.path);
    }
    std::set<const char*> stillFailing;
    for (const Finding& f : findings_) {
      bool listed = false;
      for (const char* k : known) {
        if (PathMatches(k, f.path)) {
          listed = true;
          stillFailing.insert(k);
        }
      }
      if (listed) continue;
      ADD_FAILURE() << f.path << " [" << lang << "] \"" << f.text << "\": " << f.problem << " (on "
                    << f.step << ")";
    }
    for (const char* k : known) {
      if (!stillFailing.count(k)) {
        ADD_FAILURE() << k << " [" << lang
                      << "] is listed as a known failure but fits now: remove it from the list";
      }
    }
    // The walk must have reached the panels at all: a broken walk finds nothing.
    EXPECT_GT(labelsChecked_, 300) << "labels measured";
  }

  // A few entries of every kind, so each tile kind and its menu is shown. The newest entries
  // are listed first: weapons, whose menus carry the sale price, come last.
  void FillInventory() {
    for (const Case& c : DataBaseHandler::CaseDatabase().cases) {
      Storage::AddItem(ItemType::Case, c.caseId);
      if (caseId_.empty()) caseId_ = c.caseId;
    }
    if (!DataBaseHandler::BoxDatabase().boxes.empty()) {
      boxId_ = DataBaseHandler::BoxDatabase().boxes.front().boxId;
      Storage::AddItem(ItemType::Box, boxId_);
    }
    Storage::AddItem(ItemType::Gift, "");
    const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;
    int fragments = 0;
    for (const Weapon& w : weapons) {
      if (w.isFragment && fragments++ < 10) {
        Storage::AddItem(ItemType::Fragment, std::to_string(w.id));
      }
    }
    int plain = 0;
    bool knife = false, sticker = false, statTrack = false;
    for (const Weapon& w : weapons) {
      if (w.isFragment) continue;
      bool take = false;
      if (w.isKnife && !knife) take = knife = true;
      if (w.isSticker && !sticker) take = sticker = true;
      if (w.isStatTrack && !statTrack) take = statTrack = true;
      if (!w.isKnife && !w.isSticker && !w.isStatTrack && !w.isCharm && plain < 4) {
        take = true;
        ++plain;
      }
      if (take) {
        Storage::AddItem(ItemType::Weapon, std::to_string(w.id));
        // Each one drawn from a case, so the records' history, statistics and book have rows.
        DropHistory::RecordItem(DropSource::Case, caseId_, ItemType::Weapon, std::to_string(w.id),
                                {}, 120.0f, DropCurrency::Gold);
        if (weaponEntry_ < 0) {
          weaponEntry_ = Storage::GetStorage().storageItems.back().storageId;
          weapon_ = w;
        }
      }
    }
  }

  // The records panel on one of its tabs.
  void OpenRecordsTab(RecordsLayout::Tab tab) {
    panels().OpenRecordsPanel();
    Frame(2);
    Object* panel = Find("Canvas/RecordsPanel");
    auto* records = panel ? panel->GetComponent<RecordsLayout::RecordsPanel>() : nullptr;
    ASSERT_NE(records, nullptr);
    records->ShowTab(tab);
  }

  // Each shown inventory tile's action menu, one at a time.
  void CheckTileMenus() {
    auto tiles = Find("Canvas/InventoryPanel")->GetComponentsInChildren<Inventory::Item>();
    for (Inventory::Item* tile : tiles) {
      if (!tile->gameObject().activeInHierarchy()) continue;
      tile->OpenMenu();
      Check("the menu of tile " + tile->gameObject().name);
      tile->CloseMenu();
    }
    EXPECT_FALSE(tiles.empty());
  }

  // The shown scroll lists at their far end too, so rows below the first screen are measured.
  void CheckScrolled(const std::string& step) {
    Check(step);
    std::vector<engine::ScrollRect*> lists;
    for (engine::ScrollRect* list : Find("Canvas")->GetComponentsInChildren<engine::ScrollRect>()) {
      lists.push_back(list);
      list->SetNormalizedPosition({1.0f, 0.0f});
    }
    if (lists.empty()) return;
    Check(step + ", scrolled to the end");
    for (engine::ScrollRect* list : lists) list->SetNormalizedPosition({0.0f, 1.0f});
    Frame(2);  // the pooled lists bind their first rows again
  }

  // Every overlay (a shaded dialog) that is hidden inside what is shown now, shown once each on
  // top of it: confirmation dialogs, choosers, "not enough money" panels, the rank reward.
  void CheckHiddenOverlays(const std::string& step) {
    std::vector<Object*> found;
    std::function<void(Object*)> walk = [&](Object* o) {
      for (int i = 0; i < o->childCount(); ++i) {
        Object* child = o->GetChild(i);
        if (!child->activeSelf()) {
          if (IsOverlay(*child) && visitedOverlays_.insert(child->Path()).second) {
            found.push_back(child);
          }
          continue;
        }
        walk(child);
      }
    };
    walk(Find("Canvas"));
    for (Object* overlay : found) {
      overlay->SetActive(true);
      Check("the " + overlay->name + " over " + step);
      overlay->SetActive(false);
    }
  }
  static bool IsOverlay(const Object& o) {
    const auto* shade = o.GetComponent<engine::Image>();
    return shade && shade->sprite.path == "UI/Panels/shade" && o.Find("Dialog") != nullptr;
  }

  std::vector<Finding> findings_;
  std::set<std::string> seen_;
  std::set<std::string> visitedOverlays_;
  int labelsChecked_ = 0;
  int weaponEntry_ = -1;
  Weapon weapon_;
  std::string caseId_;
  std::string boxId_;
};

TEST_P(TextFit, EveryPanelDialogAndMenu) {
  Start();
  FillInventory();
  ASSERT_GE(weaponEntry_, 0);
  PanelController& p = panels();
  // The canvas's own overlays are opened below the way the game opens them.
  for (const char* opened : {"Canvas/BuyPanel", "Canvas/BuySilverPanel", "Canvas/NicknamePanel",
                             "Canvas/CustomizationPanel"}) {
    visitedOverlays_.insert(opened);
  }
  p.OpenInventoryPanel();
  CheckScrolled("the inventory");
  CheckTileMenus();
  CheckHiddenOverlays("the inventory");

  const std::vector<std::pair<const char*, std::function<void()>>> panelsToOpen = {
      {"the shop", [&] { p.OpenShop(); }},
      {"the case purchase", [&] { p.OpenBuyPanel(caseId_, ItemType::Case); }},
      {"the box purchase", [&] { p.OpenBuyCoinsPanel(boxId_, ItemType::Box); }},
      {"the settings", [&] { p.OpenSettingsPanel(); }},
      {"the present", [&] { p.OpenPresentADSPanel(); }},
      {"the profile", [&] { p.OpenProfilePanel(); }},
      {"the nickname", [&] { p.OpenNickNameModule(false); }},
      {"the avatars", [&] { p.OpenAvatarPanel(); }},
      {"the promo codes", [&] { p.OpenPromocode(); }},
      {"the game", [&] { p.OpenGamePanel(); }},
      {"the battle pass", [&] { p.OpenBattlePassPanel(); }},
      {"the missions", [&] { p.OpenBattlePasswTasksPanel(); }},
      {"the market", [&] { p.OpenMarket(); }},
      {"the filters", [&] { p.OpenFilter(); }},
      {"crafting", [&] { p.OpenCraftingPanel(weaponEntry_); }},
      {"the case opening", [&] { p.OpenCasePanel(SimulatorType::Case, caseId_, {}); }},
      {"the win panel", [&] { p.OpenWinPanel(weapon_); }},
      {"the win panel of a gift",
       [&] { p.OpenWinGiftPanel(DataBaseHandler::GiftDatabase().gifts.front()); }},
      {"the win panel as an inspection", [&] { p.OpenInspectPanel(weapon_); }},
      {"the market page of an inventory weapon",
       [&] {
         for (Inventory::Item* tile :
              Find("Canvas/InventoryPanel")->GetComponentsInChildren<Inventory::Item>()) {
           if (tile->currentWeapon && tile->gameObject().activeInHierarchy()) {
             tile->FindInTheMarket();
             return;
           }
         }
         ADD_FAILURE() << "no weapon tile shown";
       }},
      {"the market page of an offer",
       [&] {
         p.OpenMarket();
         Frame(2);
         auto offers = Find("Canvas/MarketPanel")->GetComponentsInChildren<MarketScrollItem>();
         ASSERT_FALSE(offers.empty());
         offers.front()->Click();
       }},
      {"the inspection", [&] { p.OpenInspectWeapon(weapon_, weaponEntry_); }},
      {"the customisation", [&] { p.OpenCustomWeapon(weaponEntry_); }},
      {"the records' history", [&] { p.OpenRecordsPanel(); }},
      {"the records' luck", [&] { OpenRecordsTab(RecordsLayout::Tab::Luck); }},
      {"the records' collections", [&] { OpenRecordsTab(RecordsLayout::Tab::Book); }},
  };
  for (const auto& [step, open] : panelsToOpen) {
    p.OpenInventoryPanel();
    Frame(2);
    open();
    CheckScrolled(step);
    CheckHiddenOverlays(step);
    if (Object* o = Find("Canvas/BuyPanel")) o->SetActive(false);
    if (Object* o = Find("Canvas/BuySilverPanel")) o->SetActive(false);
    p.CloseInspectWeapon();
    p.CloseCustomWeapon();
  }

  // The rank-reward dialog for a rank of each reward kind, as the rank screen shows it.
  p.OpenProfilePanel();
  Frame(2);
  auto* ranks = Find("Canvas/ProfilePanel")->GetComponentInChildren<RankController>(true);
  ASSERT_NE(ranks, nullptr);
  ASSERT_TRUE(ranks->_rankDatabase);
  std::set<RewardRankType> kinds;
  for (const Rank& rank : ranks->_rankDatabase->ranks) {
    if (!kinds.insert(rank.type).second) continue;
    ranks->InitPrize(rank);
    Check("the reward of rank " + rank.rankName);
  }
  EXPECT_GE(kinds.size(), 3u);
  ranks->_prizePanel->SetActive(false);

  // A redeemed code's reward on the promo panel.
  p.OpenPromocode();
  Frame(2);
  Object* promoWin = Find("Canvas/PromoPanel/Content/WinPanel");
  ASSERT_NE(promoWin, nullptr);
  promoWin->SetActive(true);
  Check("a promo code's reward");

  // The music player with each of its sets, and the toast over a panel.
  Object* music = Find("Canvas/MusicPlayerPanel");
  ASSERT_NE(music, nullptr);
  music->SetActive(true);
  auto* player = music->GetComponent<MusicPlayerPanel>();
  for (int set = 0; set < static_cast<int>(player->musicSets.size()); ++set) {
    player->ShowSet(set);
    Check("the music player's set " + std::to_string(set));
  }
  music->SetActive(false);
  p.OpenShop();
  Toast::Show(Toast::Fill({"Bought {0} × {1} for {2} gold", "Куплено {0} × {1} за {2} золота",
                           "Придбано {0} × {1} за {2} золота"},
                          {"Shardforge Case", "10", "12500"}));
  Check("a purchase's toast");
  Report();
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit,
                         ::testing::Values(SystemLanguage::English, SystemLanguage::Russian,
                                           SystemLanguage::Ukrainian),
                         [](const ::testing::TestParamInfo<SystemLanguage>& paramInfo) {
                           return std::string(SystemLanguageName(paramInfo.param));
                         });

}  // namespace
}  // namespace screen_test
