// The records panel: its texts, the three tabs and the behaviour behind them.
//
// [SECTION] Texts   [SECTION] Building   [SECTION] History   [SECTION] Luck   [SECTION] Book
#include "records/records_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "market/market_item_controller.h"
#include "market/market_storage.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "shell/grade_texts.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/number_format.h"
#include "shell/panel_controller.h"
#include "state/storage.h"

namespace {

using LayoutKit::Words;

// [SECTION] Texts --------------------------------------------------------------------------------

// What the player reads here, in English, Russian and Ukrainian. "{1}", "{2}", ... stand for the
// numbers and names filled in.
namespace Texts {
const Words HISTORY{"History", "История", "Історія"};
const Words LUCK{"Luck", "Удача", "Удача"};
const Words BOOK{"Collections", "Коллекции", "Колекції"};
const Words SOURCE_ALL{"Source: all", "Источник: все", "Джерело: усі"};
const Words SOURCE_ONE{"Source: {1}", "Источник: {1}", "Джерело: {1}"};
const Words GRADE_ALL{"Grade: all", "Редкость: все", "Рідкість: усі"};
const Words GRADE_ONE{"Grade: {1}", "Редкость: {1}", "Рідкість: {1}"};
const Words RECORDS_COUNT{"Records: {1}", "Записей: {1}", "Записів: {1}"};
const Words EMPTY_HISTORY{"Nothing recorded yet: open a case!", "Пока ничего нет: откройте кейс!",
                          "Поки нічого немає: відкрийте кейс!"};
const Words ALL_OPENINGS{"All openings", "Все открытия", "Усі відкриття"};
const Words GIFTS{"Gifts", "Подарки", "Подарунки"};
const Words OPENINGS{"Openings", "Открытий", "Відкриттів"};
const Words GOLD_SPENT{"Spent, gold", "Потрачено, золото", "Витрачено, золото"};
const Words COINS_SPENT{"Spent, coins", "Потрачено, монеты", "Витрачено, монети"};
const Words VALUE_WON{"Value won", "Выиграно на сумму", "Виграно на суму"};
const Words BEST_DROP{"Best drop", "Лучший выигрыш", "Найкращий виграш"};
const Words LONGEST_RUN{"Longest run without the two rarest grades",
                        "Самая длинная серия без двух высших редкостей",
                        "Найдовша серія без двох найвищих рідкостей"};
const Words NONE{"none", "нет", "немає"};
const Words LUCKIER{"Luckier than expected", "Удачливее, чем ожидалось",
                    "Щасливіше, ніж очікувалося"};
const Words AS_EXPECTED{"As expected", "Как и ожидалось", "Як і очікувалося"};
const Words LESS_LUCKY{"Less lucky than expected", "Менее удачно, чем ожидалось",
                       "Менш щасливо, ніж очікувалося"};
const Words TOO_FEW{"Too few openings to tell", "Слишком мало открытий", "Замало відкриттів"};
// FillLuck fills {1} with the observed count, {2} with the expected one and {3} with the formatted
// p-value; each translation needs all three marks.
const Words TOP_EXPLAINED{
    "The two rarest grades: {1} drawn, {2} predicted by the odds. Chance of a difference at "
    "least this large: {3}.",
    "Две высшие редкости: выпало {1}, по шансам ожидается {2}. Вероятность такой или большей "
    "разницы: {3}.",
    "Дві найвищі рідкості: випало {1}, за шансами очікується {2}. Імовірність такої чи більшої "
    "різниці: {3}."};
const Words OVER_HALF{"over 50\u00a0%", "более 50\u00a0%", "понад 50\u00a0%"};
const Words FIT_GOOD{"All grades together fit the odds (chi-square test, p\u00a0=\u00a0{1}).",
                     "Все редкости вместе соответствуют шансам (критерий хи-квадрат, "
                     "p\u00a0=\u00a0{1}).",
                     "Усі рідкості разом відповідають шансам (критерій хі-квадрат, "
                     "p\u00a0=\u00a0{1})."};
const Words FIT_BAD{
    "All grades together differ from the odds (chi-square test, p\u00a0=\u00a0{1}).",
    "Все редкости вместе отличаются от шансов (критерий хи-квадрат, "
    "p\u00a0=\u00a0{1}).",
    "Усі рідкості разом відрізняються від шансів (критерій хі-квадрат, "
    "p\u00a0=\u00a0{1})."};
const Words LEGEND{"Bars: your drops and, paler, what the odds predict.",
                   "Полосы: ваши выпадения и, бледнее, ожидаемое по шансам.",
                   "Смуги: ваші випадіння і, блідіше, очікуване за шансами."};
// The marks follow the order of FillBook's arguments (ever owned, owned now, skins in the
// collection), not their place in the sentence, so {3} comes before {2}.
const Words BOOK_PROGRESS{"Ever owned: {1} of {3} · owned now: {2}",
                          "Было у вас: {1} из {3} · есть сейчас: {2}",
                          "Було у вас: {1} з {3} · є зараз: {2}"};
const Words OWNED{"Owned", "Есть", "Є"};
const Words OWNED_BEFORE{"Owned before", "Был раньше", "Був раніше"};
const Words MISSING{"Missing", "Нет", "Немає"};

// Where a record came from.
const Words SOURCES[kDropSourceCount] = {
    {"Case", "Кейс", "Кейс"},
    {"Fragment case", "Кейс фрагментов", "Кейс фрагментів"},
    {"Box", "Бокс", "Бокс"},
    {"Gift", "Подарок", "Подарунок"},
    {"Fragments", "Фрагменты", "Фрагменти"},
    {"Craft", "Крафт", "Крафт"},
    {"Upgrade", "Улучшение", "Покращення"},
    {"Market", "Рынок", "Ринок"},
    {"Promo code", "Промокод", "Промокод"},
    {"Advert", "Реклама", "Реклама"},
    {"Present", "Подарок за рекламу", "Подарунок за рекламу"},
    {"Daily reward", "Ежедневная награда", "Щоденна нагорода"},
};

}  // namespace Texts

// The text with "{1}", "{2}", ... replaced by `args`.
std::string Compose(const Words& words, std::initializer_list<std::string> args) {
  // Argument n replaces each "{n}", so a translation may put the marks in its own order:
  // SOURCE_ONE with "Box" becomes "Source: Box".
  std::string text = LayoutKit::InLanguage(words);
  int n = 1;
  for (const std::string& a : args) {
    const std::string mark = "{" + std::to_string(n++) + "}";
    // The search goes on behind the inserted text; starting over from the front would loop for
    // ever on an argument that contains its own mark.
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + a.size())) {
      text.replace(at, mark.size(), a);
    }
  }
  return text;
}

// A grade's name as the player reads it; an id the catalogue lacks shows as it is.
std::string GradeName(std::string_view id) {
  if (const Rarity* r = Catalogue::FindRarityById(DataBaseHandler::RarityDatabase().rarities, id)) {
    return GradeTexts::GradeName(*r);
  }
  return std::string(id);
}

std::string SourceName(DropSource source) {
  // The enum's value is the index into SOURCES, so the two must keep the same order; a value
  // outside the table gives an empty name instead of a read past its end.
  const auto i = static_cast<std::size_t>(source);
  return i < static_cast<std::size_t>(kDropSourceCount) ? LayoutKit::InLanguage(Texts::SOURCES[i])
                                                        : std::string();
}

std::string Amount(double value) {
  // Rounded to hundredths before formatting, so 12.3456 goes in as 12.35 and an expected count
  // shows no long tail of digits.
  return NumberFormat::FormatGeneral(static_cast<float>(std::round(value * 100.0) / 100.0));
}

std::string Gold(double value) {
  return Amount(value) + "\u00a0G";
}

// "3.1 %" with two significant digits, "< 0.01 %" below that.
std::string Percent(double p) {
  // Chances above a half are told only as such; exactly 0.5 still prints as 50.
  if (p > 0.5) return LayoutKit::InLanguage(Texts::OVER_HALF);
  const double pc = p * 100.0;
  if (pc < 0.01) return "<\u00a00.01\u00a0%";
  char buf[32];
  // The number of decimals follows the size: 0.124 gives "12", 0.031 gives "3.1" and 0.0042 gives
  // "0.42".
  std::snprintf(buf, sizeof buf, pc >= 10.0 ? "%.0f" : pc >= 1.0 ? "%.1f" : "%.2f", pc);
  return std::string(buf) + "\u00a0%";
}

std::string Probability(double p) {
  char buf[32];
  // Three decimals would show a tiny p-value as 0.000, so below 0.001 it turns to powers of ten:
  // 0.00042 becomes "4.2e-04", while 0.032 stays "0.032".
  std::snprintf(buf, sizeof buf, p < 0.001 ? "%.1e" : "%.3f", p);
  return buf;
}

// A container's display name: the case's or box's own, the skin's for a fragment set.
std::string ContainerName(const Luck::ContainerKey& key) {
  // A case that finds its catalogue entry returns at once; a failed lookup breaks out to the
  // fallback at the end.
  switch (key.source) {
    case DropSource::Case:
    case DropSource::FragmentCase:
      if (const Case* c = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, key.from)) {
        return c->caseName;
      }
      break;
    case DropSource::Box:
      if (const Box* b = Catalogue::FindBox(DataBaseHandler::BoxDatabase().boxes, key.from)) {
        return b->boxName;
      }
      break;
    case DropSource::Gift:
      return LayoutKit::InLanguage(Texts::GIFTS);
    case DropSource::Fragments:
      // For a fragment set `from` is a weapon id, so the name is put together from the source's
      // name and the weapon's.
      if (const Weapon* w =
              Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, key.from)) {
        return SourceName(DropSource::Fragments) + ": " + w->weaponName;
      }
      break;
    default:
      break;
  }
  // An id the catalogue lacks shows as it is; a key without an id takes the name of its source, so
  // the button is not left blank.
  return key.from.empty() ? SourceName(key.source) : key.from;
}

// What a record's item is called and shows.
struct ItemLook {
  std::string name;
  engine::PictureRef picture;
};
// Finds the name and picture for a record or the best drop. A fragment looks like the weapon its
// id names, and a gift looks the same whatever its id.
ItemLook LookOf(ItemType type, const std::string& id) {
  switch (type) {
    case ItemType::Weapon:
    case ItemType::Fragment:
      if (const Weapon* w =
              Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, id)) {
        return {w->weaponName, w->previewSprite.empty() ? w->sprite : w->previewSprite};
      }
      break;
    case ItemType::Case:
      if (const Case* c = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, id)) {
        return {c->caseName, c->sprite};
      }
      break;
    case ItemType::Box:
      if (const Box* b = Catalogue::FindBox(DataBaseHandler::BoxDatabase().boxes, id)) {
        return {b->boxName, b->sprite};
      }
      break;
    case ItemType::Gift:
      return {SourceName(DropSource::Gift), engine::PictureRef{"Gifts/gift"}};
  }
  // Not in the catalogue: the raw id keeps the record readable and the picture stays empty.
  return {id, {}};
}

engine::Color GradeColour(std::string_view id) {
  if (const Rarity* r = Catalogue::FindRarityById(DataBaseHandler::RarityDatabase().rarities, id)) {
    engine::Color c = r->chanceColor;
    // Full opacity whatever alpha the catalogue holds; FillLuck lowers it itself for the pale bar.
    c.a = 1.0f;
    return c;
  }
  return LayoutKit::TEXT_MUTED;
}

}  // namespace

namespace RecordsLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using LayoutKit::ButtonStyle;
using LayoutKit::Fill;
using LayoutKit::Place;
using LayoutKit::TOP;
using LayoutKit::TOP_LEFT;
using LayoutKit::TOP_RIGHT;

constexpr float WIDTH = LayoutKit::CONTENT_WIDTH;
constexpr float TAB_HEIGHT = 120.0f;
constexpr float GAP = 16.0f;
constexpr float ROW_HEIGHT = 150.0f;  // a history record
constexpr int SUMMARY_ROWS = 6;
// Rows are built once and hidden when unused, so this is also the largest number of grades the
// chart can show.
constexpr int CHART_ROWS = 10;
constexpr float CHART_ROW_HEIGHT = 120.0f;
constexpr int BOOK_COLUMNS = 3;
constexpr Vec2 BOOK_TILE{328.0f, 380.0f};
// White at reduced alpha: tints the picture of a skin never owned.
const engine::Color PALE{1.0f, 1.0f, 1.0f, 0.35f};
const engine::Color GREEN = engine::Color::Hex(0x5FD38A);
const engine::Color RED = engine::Color::Hex(0xFF6B6B);

engine::Text* TextAt(const char* name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
                     float fontSize, TextAnchor alignment, engine::Color color = LayoutKit::TEXT,
                     bool bold = false) {
  Object* o = Place(name, parent, anchor, position, size);
  engine::Text* text = LayoutKit::AddText(o, "", fontSize, alignment, color, bold);
  // Captions differ in length between the languages, so the text may shrink to its box, though not
  // below 22.
  text->bestFit = true;
  text->minFontSize = 22.0f;
  return text;
}

// A button whose caption the panel composes (a filter's current choice).
engine::Text* ChoiceButton(const char* name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
                           std::function<void()> onClick) {
  // Only the label is returned: the fill methods rewrite it whenever the choice changes, while the
  // click is fixed here.
  Object* o = Place(name, parent, anchor, position, size);
  LayoutKit::MakeButton(o, ButtonStyle::Secondary, LayoutKit::WithClick(std::move(onClick)));
  engine::Text* label =
      LayoutKit::AddText(Fill("Label", o, 28, 28, 8, 8), "", LayoutKit::CAPTION_SIZE,
                         TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  label->bestFit = true;
  label->minFontSize = 22.0f;
  return label;
}

template <class F>
std::function<void()> Call(RecordsPanel* panel, F f) {
  // The handler holds a Ref, not the raw pointer, and looks it up at each click, so a click that
  // outlives the panel does nothing.
  return [p = engine::Ref<RecordsPanel>(panel), f] {
    if (RecordsPanel* r = p.get()) f(*r);
  };
}

// [SECTION] Building -----------------------------------------------------------------------------

void BuildHistoryView(Object* view, RecordsPanel* panel) {
  // NextSource and NextGrade step through their choices; the labels start empty and get their text
  // from FillHistory.
  panel->_sourceLabel = ChoiceButton("SourceFilter", view, TOP_LEFT, {0, 0}, {500, 120},
                                     Call(panel, [](RecordsPanel& r) { r.NextSource(); }));
  panel->_gradeLabel = ChoiceButton("GradeFilter", view, TOP_RIGHT, {0, 0}, {500, 120},
                                    Call(panel, [](RecordsPanel& r) { r.NextGrade(); }));
  panel->_countLabel =
      TextAt("Count", view, TOP_LEFT, {8, -132}, {WIDTH - 16, 60}, LayoutKit::CAPTION_SIZE,
             TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED);
  // The list starts at 204: the count line begins at 132 and is 60 high, so it ends at 192, and 12
  // more make the gap.
  engine::PooledList* list =
      LayoutKit::PooledGrid("List", view, 1, {WIDTH, ROW_HEIGHT}, {0, 12}, 0, 0, 204, 0);
  list->padding.bottom = 12;
  // Builds an empty tile only. BindRecordTile finds the parts by name ("Grade", "Picture", "Name",
  // "Detail", "Value", "Time"), so a child renamed here alone would stay blank.
  list->makeTile = [](Object& content) -> Object* {
    engine::BuildScope scope;
    Object* tile = Place("Record", &content, TOP_LEFT, {0, 0}, {WIDTH, ROW_HEIGHT});
    LayoutKit::AddCard(tile);
    Object* bar = Place("Grade", tile, {0, 0.5f}, {0, 0}, {14, ROW_HEIGHT});
    LayoutKit::AddDecoration(bar, "");
    Object* pic = Place("Picture", tile, {0, 0.5f}, {28, 0}, {170, 126});
    LayoutKit::AddDecoration(pic, "")->preserveAspect = true;
    TextAt("Name", tile, TOP_LEFT, {212, -14}, {520, 60}, 38.0f, TextAnchor::MiddleLeft,
           LayoutKit::TEXT, true);
    TextAt("Detail", tile, TOP_LEFT, {212, -78}, {520, 56}, 30.0f, TextAnchor::MiddleLeft,
           LayoutKit::TEXT_MUTED);
    TextAt("Value", tile, TOP_RIGHT, {-24, -14}, {250, 60}, 38.0f, TextAnchor::MiddleRight,
           LayoutKit::ACCENT, true);
    TextAt("Time", tile, TOP_RIGHT, {-24, -78}, {250, 56}, 28.0f, TextAnchor::MiddleRight,
           LayoutKit::TEXT_MUTED);
    return tile;
  };
  // The same tile is bound again to other rows as the pool reuses it, so the binding has to set or
  // clear each part.
  list->bindTile = [p = engine::Ref<RecordsPanel>(panel)](Object& tile, int row) {
    if (RecordsPanel* r = p.get()) r->BindRecordTile(tile, row);
  };
  panel->_history = list;
}

Object* Column(Object* items) {
  // The group takes its rows' heights from their preferredHeight and stretches only the width;
  // with height expansion on, spare room would spread the rows apart.
  auto* group = items->AddComponent<engine::VerticalLayoutGroup>();
  group->spacing = GAP;
  group->childControlWidth = true;
  group->childControlHeight = true;
  group->childForceExpandWidth = true;
  group->childForceExpandHeight = false;
  group->padding.bottom = GAP;
  return items;
}

Object* ColumnRow(const char* name, Object* column, float height) {
  Object* row = LayoutKit::Node(name, column);
  row->AddComponent<engine::LayoutElement>()->preferredHeight = height;
  return row;
}

void BuildLuckView(Object* view, RecordsPanel* panel) {
  // Rows stand in the order they are created, so the calls below are also the order on screen:
  // choice, verdict, figures, legend, bars.
  Object* items = Column(LayoutKit::ScrollList("Scroll", view, true));
  Object* choice = ColumnRow("Container", items, 120);
  panel->_containerLabel = ChoiceButton("Choice", choice, TOP, {0, 0}, {WIDTH, 120},
                                        Call(panel, [](RecordsPanel& r) { r.NextContainer(); }));

  Object* verdict = ColumnRow("Verdict", items, 330);
  LayoutKit::AddCard(verdict);
  panel->_verdictTitle =
      TextAt("Title", verdict, TOP, {0, -16}, {WIDTH - 48, 72}, LayoutKit::BODY_SIZE + 4,
             TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  engine::Text* explained = LayoutKit::AddText(Fill("Text", verdict, 28, 28, 100, 16), "", 30.0f,
                                               TextAnchor::UpperLeft, LayoutKit::TEXT);
  explained->bestFit = true;
  explained->minFontSize = 22.0f;
  panel->_verdictText = explained;

  // The order must match `values` in FillLuck, which also hides the third row, index 2, when no
  // coins were spent. Moving a label means changing both places.
  const Words* labels[SUMMARY_ROWS] = {&Texts::OPENINGS,  &Texts::GOLD_SPENT, &Texts::COINS_SPENT,
                                       &Texts::VALUE_WON, &Texts::BEST_DROP,  &Texts::LONGEST_RUN};
  for (int i = 0; i < SUMMARY_ROWS; ++i) {
    Object* row = ColumnRow(("Summary" + std::to_string(i)).c_str(), items, 104);
    LayoutKit::AddCard(row, true);
    engine::Text* label = LayoutKit::LocalLabel("Label", Fill("LabelBox", row, 28, 420, 6, 6),
                                                *labels[i], LayoutKit::CAPTION_SIZE,
                                                TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED);
    label->bestFit = true;
    label->minFontSize = 22.0f;
    engine::Text* value =
        LayoutKit::AddText(Fill("Value", row, 600, 28, 6, 6), "", LayoutKit::CAPTION_SIZE,
                           TextAnchor::MiddleRight, LayoutKit::TEXT, true);
    value->bestFit = true;
    value->minFontSize = 22.0f;
    panel->_summaryRows.emplace_back(row);
    panel->_summaryValues.emplace_back(value);
  }

  Object* legend = ColumnRow("Legend", items, 64);
  engine::Text* legendText =
      LayoutKit::LocalLabel("Text", Fill("Box", legend, 8, 8, 0, 0), Texts::LEGEND, 28.0f,
                            TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED);
  legendText->bestFit = true;
  legendText->minFontSize = 22.0f;
  // Builds the chart rows in advance; FillLuck switches on as many as there are grades and finds
  // "Grade", "Numbers", "Track" and the two bars by name.
  for (int i = 0; i < CHART_ROWS; ++i) {
    Object* row = ColumnRow(("Bar" + std::to_string(i)).c_str(), items, CHART_ROW_HEIGHT);
    TextAt("Grade", row, TOP_LEFT, {8, -4}, {560, 44}, 30.0f, TextAnchor::MiddleLeft,
           LayoutKit::TEXT, true);
    TextAt("Numbers", row, TOP_RIGHT, {-8, -4}, {440, 44}, 28.0f, TextAnchor::MiddleRight,
           LayoutKit::TEXT_MUTED);
    Object* track = Place("Track", row, TOP_LEFT, {8, -54}, {WIDTH - 16, 60});
    LayoutKit::AddSliced(track, "", 0.0f, engine::Color{1.0f, 1.0f, 1.0f, 0.06f})->raycastTarget =
        false;
    // Bars start with no width, which FillLuck sets. Each takes 30 of the track's 60, the observed
    // one above and the expected one below.
    Object* observed = Place("Observed", track, TOP_LEFT, {0, 0}, {0, 30});
    LayoutKit::AddDecoration(observed, "");
    Object* expected = Place("Expected", track, TOP_LEFT, {0, -30}, {0, 30});
    LayoutKit::AddDecoration(expected, "");
    panel->_chartRows.emplace_back(row);
  }
}

void BuildBookView(Object* view, RecordsPanel* panel) {
  panel->_collectionLabel = ChoiceButton("CollectionChoice", view, TOP, {0, 0}, {WIDTH, 120},
                                         Call(panel, [](RecordsPanel& r) { r.NextCollection(); }));
  panel->_bookProgress =
      TextAt("Progress", view, TOP_LEFT, {8, -132}, {WIDTH - 16, 60}, LayoutKit::CAPTION_SIZE,
             TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED);
  // The width the three tiles leave over is shared by the two gaps between them, and the same gap
  // is used between rows.
  const float spacing = (WIDTH - BOOK_COLUMNS * BOOK_TILE.x) / (BOOK_COLUMNS - 1);
  engine::PooledList* list = LayoutKit::PooledGrid("List", view, BOOK_COLUMNS, BOOK_TILE,
                                                   {spacing, spacing}, 0, 0, 204, 0);
  list->padding.bottom = spacing;
  list->makeTile = [p = engine::Ref<RecordsPanel>(panel)](Object& content) -> Object* {
    engine::BuildScope scope;
    Object* tile = Place("Skin", &content, TOP_LEFT, {0, 0}, BOOK_TILE);
    Object* tileRef = tile;
    // A pooled tile shows different skins over time, so the click asks the list for the tile's row
    // at that moment rather than storing one when the tile is made.
    LayoutKit::MakeButton(tile, ButtonStyle::Plain, [p, t = engine::Ref<Object>(tileRef)] {
      RecordsPanel* r = p.get();
      Object* self = t.get();
      if (!r || !self || !r->_bookList) return;
      LayoutKit::ClickSound();
      r->OpenSkin(r->_bookList->IndexOf(*self));
    })->targetGraphic = LayoutKit::AddCard(tile);
    Object* pic = Place("Picture", tile, TOP, {0, -16}, {296, 200});
    LayoutKit::AddDecoration(pic, "")->preserveAspect = true;
    TextAt("Name", tile, TOP, {0, -224}, {300, 88}, 28.0f, TextAnchor::MiddleCenter,
           LayoutKit::TEXT, true);
    TextAt("State", tile, TOP, {0, -316}, {300, 48}, 26.0f, TextAnchor::MiddleCenter,
           LayoutKit::TEXT_MUTED);
    return tile;
  };
  list->bindTile = [p = engine::Ref<RecordsPanel>(panel)](Object& tile, int row) {
    if (RecordsPanel* r = p.get()) r->BindSkinTile(tile, row);
  };
  panel->_bookList = list;
}

}  // namespace

RecordsPanel* BuildRecordsPanel(Object* panel) {
  Object* area = LayoutKit::PanelContent(panel);
  if (!area) area = panel;
  // The component sits on the panel object, not on the content area, so that showing the panel
  // runs its OnEnable.
  auto* records = panel->AddComponent<RecordsPanel>();

  Object* tabs = Place("Tabs", area, TOP, {0, 0}, {WIDTH, TAB_HEIGHT});
  // Captions, names, _marks and _views all share the index of Tab: 0 History, 1 Luck, 2 Book. A
  // new tab needs an entry in each, and in the switch of ShowTab.
  const Words* captions[3] = {&Texts::HISTORY, &Texts::LUCK, &Texts::BOOK};
  const char* names[3] = {"History", "Luck", "Book"};
  const float tabWidth = (WIDTH - 2 * GAP) / 3.0f;
  for (int i = 0; i < 3; ++i) {
    const Tab tab = static_cast<Tab>(i);
    engine::Button* button = LayoutKit::TextButton(
        names[i], tabs, TOP_LEFT, {static_cast<float>(i) * (tabWidth + GAP), 0},
        {tabWidth, TAB_HEIGHT}, ButtonStyle::Secondary, *captions[i],
        LayoutKit::WithClick(Call(records, [tab](RecordsPanel& r) { r.ShowTab(tab); })));
    Object* mark = Place("Selected", &button->gameObject(), {0.5f, 0}, {0, 6}, {tabWidth - 80, 8});
    LayoutKit::AddDecoration(mark, "", LayoutKit::ACCENT);
    records->_marks[i] = mark;
  }
  const float top = TAB_HEIGHT + 24.0f;
  // The three views cover the same area under the tabs, and ShowTab leaves one of them active.
  Object* history = Fill("HistoryView", area, 0, 0, top, 0);
  Object* luck = Fill("LuckView", area, 0, 0, top, 0);
  Object* book = Fill("BookView", area, 0, 0, top, 0);
  BuildHistoryView(history, records);
  BuildLuckView(luck, records);
  BuildBookView(book, records);
  records->_views[0] = history;
  records->_views[1] = luck;
  records->_views[2] = book;
  luck->SetActive(false);
  book->SetActive(false);
  // The history read at start-up is counted now, with the screen's building, so that the first
  // showing of the panel only counts what came after.
  records->model().CatchUp();
  return records;
}

// [SECTION] Tabs ---------------------------------------------------------------------------------

void RecordsPanel::OnEnable() {
  // Reopens the tab last used and fills it again, so records added and a language changed while
  // the panel was hidden show up.
  ShowTab(_tab);
}

void RecordsPanel::ShowTab(Tab tab) {
  // Only what the history gained since the panel was last filled is counted.
  _model.CatchUp();
  _tab = tab;
  for (int i = 0; i < 3; ++i) {
    if (Object* v = _views[i].get()) v->SetActive(i == static_cast<int>(tab));
    if (Object* m = _marks[i].get()) m->SetActive(i == static_cast<int>(tab));
  }
  // Just the tab now visible is filled; the others may hold stale contents until they are chosen,
  // which fills them first.
  switch (tab) {
    case Tab::History:
      FillHistory();
      break;
    case Tab::Luck:
      FillLuck();
      break;
    case Tab::Book:
      FillBook();
      break;
  }
}

// [SECTION] History ------------------------------------------------------------------------------

void RecordsPanel::NextSource() {
  // One click steps from all sources to the first, on to the last and back to all. With Case and
  // Gift listed: all, Case, Gift, all.
  const std::vector<DropSource> sources = _model.Sources();
  Records::HistoryFilter f = _model.filter();
  if (!f.source) {
    if (!sources.empty()) f.source = sources.front();
  } else {
    auto it = std::find(sources.begin(), sources.end(), *f.source);
    // The order of the test matters: the iterator is advanced only once it is known not to be the
    // end. A source no longer in the list also falls back to all.
    if (it == sources.end() || ++it == sources.end()) {
      f.source.reset();
    } else {
      f.source = *it;
    }
  }
  // The filter has to be set first, since FillHistory reads both it and the filtered count from
  // the model.
  _model.SetFilter(f);
  FillHistory();
}

void RecordsPanel::NextGrade() {
  const std::vector<std::string> grades = _model.Grades();
  // Works on a copy of the whole filter, so the chosen source stays in force while the grade
  // changes.
  Records::HistoryFilter f = _model.filter();
  if (!f.grade) {
    if (!grades.empty()) f.grade = grades.front();
  } else {
    auto it = std::find(grades.begin(), grades.end(), *f.grade);
    // Same cycle as NextSource: after the last grade, or one no longer listed, the choice returns
    // to all.
    if (it == grades.end() || ++it == grades.end()) {
      f.grade.reset();
    } else {
      f.grade = *it;
    }
  }
  _model.SetFilter(f);
  FillHistory();
}

void RecordsPanel::FillHistory() {
  const Records::HistoryFilter& f = _model.filter();
  if (engine::Text* t = _sourceLabel.get()) {
    t->text = f.source ? Compose(Texts::SOURCE_ONE, {SourceName(*f.source)})
                       : LayoutKit::InLanguage(Texts::SOURCE_ALL);
  }
  if (engine::Text* t = _gradeLabel.get()) {
    t->text = f.grade ? Compose(Texts::GRADE_ONE, {GradeName(*f.grade)})
                      : LayoutKit::InLanguage(Texts::GRADE_ALL);
  }
  const std::size_t n = _model.ShownCount();
  if (engine::Text* t = _countLabel.get()) {
    // The invitation to open a case appears only when nothing is recorded at all; a filter that
    // matches nothing shows a count of 0.
    t->text = DropHistory::Records().empty() ? LayoutKit::InLanguage(Texts::EMPTY_HISTORY)
                                             : Compose(Texts::RECORDS_COUNT, {std::to_string(n)});
  }
  if (engine::PooledList* list = _history.get()) {
    list->SetCount(static_cast<int>(n));
    // Two filters can show the same number of rows with different records, so the tiles are bound
    // again even when the count has not changed.
    list->RebindAll();
  }
}

void RecordsPanel::BindRecordTile(Object& tile, int row) {
  // A row is a place in the filtered list; the model turns it into an index into the history, and
  // both are checked before use.
  if (row < 0 || static_cast<std::size_t>(row) >= _model.ShownCount()) return;
  const std::vector<DropRecord>& records = DropHistory::Records();
  const int index = _model.Shown(static_cast<std::size_t>(row));
  if (index < 0 || static_cast<std::size_t>(index) >= records.size()) return;
  const DropRecord& r = records[static_cast<std::size_t>(index)];
  const ItemLook look = LookOf(r.itemType, r.itemId);
  auto text = [&tile](const char* name) -> engine::Text* {
    Object* o = tile.Find(name);
    return o ? o->GetComponent<engine::Text>() : nullptr;
  };
  if (engine::Text* t = text("Name")) t->text = look.name;
  std::string detail = SourceName(r.source);
  // An opening names its container instead of the bare source. Gifts are left out because
  // ContainerName would give the plural caption meant for the container choice.
  if (IsOpening(r.source) && r.source != DropSource::Gift) {
    detail = ContainerName({r.source, r.from});
  }
  if (!r.grade.empty()) detail += " · " + GradeName(r.grade);
  if (engine::Text* t = text("Detail")) t->text = detail;
  // A value of 0 clears the text, which may still hold the previous record's amount in a reused
  // tile.
  if (engine::Text* t = text("Value")) t->text = r.value > 0.0f ? Gold(r.value) : std::string();
  if (engine::Text* t = text("Time")) {
    // "2026-12-25T08:31:12" shown as "25.12.2026 08:31".
    const std::string& s = r.time;
    // Sixteen characters reach the minutes' last digit, so the substr calls stay inside the
    // string; a shorter time is shown as it is.
    t->text = s.size() >= 16 ? s.substr(8, 2) + "." + s.substr(5, 2) + "." + s.substr(0, 4) + " " +
                                   s.substr(11, 5)
                             : s;
  }
  if (Object* o = tile.Find("Picture")) {
    // Assigned even when the picture is empty, or a reused tile would keep the last item's.
    if (auto* image = o->GetComponent<engine::Image>()) image->sprite = look.picture;
  }
  if (Object* o = tile.Find("Grade")) {
    if (auto* image = o->GetComponent<engine::Image>()) image->color = GradeColour(r.grade);
  }
}

// [SECTION] Luck ---------------------------------------------------------------------------------

void RecordsPanel::NextContainer() {
  const int count = static_cast<int>(_model.luck().Containers().size());
  // -1 stands for all openings and follows the last container. With two containers the choice runs
  // -1, 0, 1, -1; with none it stays at -1.
  _container = _container + 1 >= count ? -1 : _container + 1;
  FillLuck();
}

void RecordsPanel::FillLuck() {
  const std::vector<Luck::ContainerKey> keys = _model.luck().Containers();
  // The history may hold fewer containers than when the choice was made, and the index is used on
  // keys below.
  if (_container >= static_cast<int>(keys.size())) _container = -1;
  const bool all = _container < 0;
  const Luck::Summary s =
      all ? _model.luck().Overall() : _model.luck().For(keys[static_cast<std::size_t>(_container)]);
  if (engine::Text* t = _containerLabel.get()) {
    // The arrow hints at further choices, so it is left off when no container has been opened.
    t->text = (all ? LayoutKit::InLanguage(Texts::ALL_OPENINGS)
                   : ContainerName(keys[static_cast<std::size_t>(_container)])) +
              (keys.empty() ? "" : "  ›");
  }

  // The verdict.
  if (engine::Text* t = _verdictTitle.get()) {
    switch (s.verdict) {
      case Luck::Verdict::Luckier:
        t->text = LayoutKit::InLanguage(Texts::LUCKIER);
        t->color = GREEN;
        break;
      case Luck::Verdict::LessLucky:
        t->text = LayoutKit::InLanguage(Texts::LESS_LUCKY);
        t->color = RED;
        break;
      case Luck::Verdict::AsExpected:
        t->text = LayoutKit::InLanguage(Texts::AS_EXPECTED);
        t->color = LayoutKit::ACCENT;
        break;
      case Luck::Verdict::TooFew:
        t->text = LayoutKit::InLanguage(Texts::TOO_FEW);
        t->color = LayoutKit::TEXT_MUTED;
        break;
    }
  }
  if (engine::Text* t = _verdictText.get()) {
    std::string text;
    // No openings leave the text empty. The chi-square sentence follows only when at least two
    // pooled bins gave it a degree of freedom.
    if (s.openings > 0) {
      text = Compose(Texts::TOP_EXPLAINED,
                     {std::to_string(s.topObserved), Amount(s.topExpected), Percent(s.topPValue)});
      if (s.chiDegrees > 0) {
        // The same 0.05 threshold as the verdict, applied to another test: the two may disagree,
        // for instance an expected top count with a poor fit overall.
        text += " " + Compose(s.chiPValue < Luck::SIGNIFICANCE ? Texts::FIT_BAD : Texts::FIT_GOOD,
                              {Probability(s.chiPValue)});
      }
    }
    t->text = text;
  }

  // The figures.
  std::string best = LayoutKit::InLanguage(Texts::NONE);
  const std::vector<DropRecord>& records = DropHistory::Records();
  // bestRecord is an index into the history, -1 when there is none; outside the records "none"
  // stays.
  if (s.bestRecord >= 0 && static_cast<std::size_t>(s.bestRecord) < records.size()) {
    const DropRecord& r = records[static_cast<std::size_t>(s.bestRecord)];
    best = LookOf(r.itemType, r.itemId).name + " (" + Gold(r.value) + ")";
  }
  // In the order of BuildLuckView's labels; a swap here would put a figure under the wrong
  // caption.
  const std::string values[SUMMARY_ROWS] = {
      std::to_string(s.openings),  Gold(s.spentGold), Amount(s.spentCoins), Gold(s.won), best,
      std::to_string(s.longestDry)};
  for (std::size_t i = 0; i < _summaryValues.size() && i < SUMMARY_ROWS; ++i) {
    if (engine::Text* t = _summaryValues[i].get()) t->text = values[i];
  }
  // The coins row only when coins were spent.
  if (_summaryRows.size() > 2) {
    if (Object* row = _summaryRows[2].get()) row->SetActive(s.spentCoins > 0.0);
  }

  // The chart: observed and expected bars of each grade, scaled to the larger of the two.
  double scale = 0.0;
  for (const Luck::GradeLine& g : s.grades) {
    // One scale serves the whole chart, so bars of different grades compare too. If the largest
    // number is 40, a count of 10 fills a quarter of the track.
    scale = std::max({scale, static_cast<double>(g.observed), g.expected});
  }
  for (std::size_t i = 0; i < _chartRows.size(); ++i) {
    Object* row = _chartRows[i].get();
    if (!row) continue;
    // Rows beyond the grades are hidden, as an earlier container may have used them.
    const bool used = i < s.grades.size();
    row->SetActive(used);
    if (!used) continue;
    const Luck::GradeLine& g = s.grades[i];
    const engine::Color colour = GradeColour(g.gradeId);
    if (Object* o = row->Find("Grade")) {
      if (auto* t = o->GetComponent<engine::Text>()) {
        t->text = GradeName(g.gradeId);
        t->color = colour;
      }
    }
    if (Object* o = row->Find("Numbers")) {
      if (auto* t = o->GetComponent<engine::Text>()) {
        t->text = std::to_string(g.observed) + " / " + Amount(g.expected);
      }
    }
    Object* track = row->Find("Track");
    if (!track) continue;
    // Must equal the track's width set in BuildLuckView, or the longest bar would miss its end.
    const float full = WIDTH - 16;
    auto bar = [&](const char* name, double amount, engine::Color c) {
      Object* o = track->Find(name);
      if (!o) return;
      const float w = scale > 0.0 ? static_cast<float>(amount / scale) * full : 0.0f;
      // An amount above 0 gets at least 4 units, so a rare grade's tiny share stays visible, and 0
      // gets no bar at all.
      o->rectTransform()->sizeDelta = {std::max(w, amount > 0.0 ? 4.0f : 0.0f), 30.0f};
      if (auto* image = o->GetComponent<engine::Image>()) image->color = c;
    };
    bar("Observed", static_cast<double>(g.observed), colour);
    engine::Color pale = colour;
    pale.a = 0.35f;
    bar("Expected", g.expected, pale);
  }
}

// [SECTION] Book ---------------------------------------------------------------------------------

void RecordsPanel::NextCollection() {
  const int count = static_cast<int>(_book.size());
  // Wraps from the last collection to the first; there is no choice for all. An empty book is
  // tested first because a remainder by 0 is undefined.
  _collection = count == 0 ? 0 : (_collection + 1) % count;
  FillBook();
}

void RecordsPanel::FillBook() {
  // Kept in a member, since tiles bound while scrolling and clicks on them read it after this
  // method has returned. `page` points into it and holds until the next fill.
  _book = _model.Book();
  // BindSkinTile and OpenSkin index _book with _collection without a check of their own, relying
  // on this reset.
  if (_collection >= static_cast<int>(_book.size())) _collection = 0;
  const Records::BookPage* page =
      _book.empty() ? nullptr : &_book[static_cast<std::size_t>(_collection)];
  if (engine::Text* t = _collectionLabel.get()) {
    t->text = page ? page->collection->collectionName + "  ›" : std::string();
  }
  if (engine::Text* t = _bookProgress.get()) {
    t->text = page ? Compose(Texts::BOOK_PROGRESS,
                             {std::to_string(page->everOwned), std::to_string(page->ownedNow),
                              std::to_string(page->skins.size())})
                   : std::string();
  }
  if (engine::PooledList* list = _bookList.get()) {
    list->SetCount(page ? static_cast<int>(page->skins.size()) : 0);
    list->RebindAll();
  }
}

void RecordsPanel::BindSkinTile(Object& tile, int row) {
  if (_book.empty() || row < 0) return;
  const Records::BookPage& page = _book[static_cast<std::size_t>(_collection)];
  if (static_cast<std::size_t>(row) >= page.skins.size()) return;
  const Records::BookSkin& skin = page.skins[static_cast<std::size_t>(row)];
  const Weapon& w = *skin.weapon;
  // A storageId of 0 or more means the skin is in the storage now; everOwned also covers skins
  // since given up.
  const bool owned = skin.storageId >= 0;
  if (Object* o = tile.Find("Picture")) {
    if (auto* image = o->GetComponent<engine::Image>()) {
      image->sprite = w.previewSprite.empty() ? w.sprite : w.previewSprite;
      // Never owned: greyed.
      image->color = skin.everOwned ? engine::Color::White() : PALE;
    }
  }
  if (Object* o = tile.Find("Name")) {
    if (auto* t = o->GetComponent<engine::Text>()) {
      t->text = w.weaponName;
      t->color = skin.everOwned ? LayoutKit::TEXT : LayoutKit::TEXT_MUTED;
    }
  }
  if (Object* o = tile.Find("State")) {
    if (auto* t = o->GetComponent<engine::Text>()) {
      // Now wins over before: a skin in the storage reads Owned, one that was there once Owned
      // before, and the rest Missing.
      t->text = LayoutKit::InLanguage(owned            ? Texts::OWNED
                                      : skin.everOwned ? Texts::OWNED_BEFORE
                                                       : Texts::MISSING);
      t->color = owned ? GREEN : LayoutKit::TEXT_MUTED;
    }
  }
}

void RecordsPanel::OpenSkin(int row) {
  // A skin in the storage opens in the inspect view, any other on its market page. The row comes
  // from the list's IndexOf, so it is checked here again.
  if (_book.empty() || row < 0) return;
  const Records::BookPage& page = _book[static_cast<std::size_t>(_collection)];
  if (static_cast<std::size_t>(row) >= page.skins.size()) return;
  const Records::BookSkin& skin = page.skins[static_cast<std::size_t>(row)];
  PanelController* panels = PanelController::instance.get();
  if (!panels || !skin.weapon) return;
  if (skin.storageId >= 0) {
    // The entry's own copy (a StatTrack one, perhaps) is what the view shows.
    const Weapon* shown = skin.weapon;
    // Finds the storage entry by its id; if the entry's item is not in the catalogue, the book's
    // own weapon is shown.
    for (const StorageItem& entry : Storage::GetStorage().storageItems) {
      if (entry.storageId != skin.storageId) continue;
      if (const Weapon* w = Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons,
                                                          entry.itemId)) {
        shown = w;
      }
      break;
    }
    panels->OpenInspectWeapon(*shown, skin.storageId);
    return;
  }
  // The market page learns its skin from this shared variable, so it is set before the page opens.
  MarketStorage::currentClickedWeapon = *skin.weapon;
  panels->OpenMarketItemFromMarket();
  // The page's back comes back to the book.
  if (engine::Object* pageObject = panels->_marketItemPanel.get()) {
    if (auto* marketPage = pageObject->GetComponent<MarketItemController>()) {
      marketPage->returnTypeMarketItem = ReturnTypeMarketItem::Records;
    }
  }
}

}  // namespace RecordsLayout
