// The catalogue check.
//
// [SECTION] Reporting
// [SECTION] Shape: each member of each record has the type its field declares
// [SECTION] Loading the lists
// [SECTION] Resources
// [SECTION] Record rules, file by file
// [SECTION] Odds: thresholds and containers that can fill a strip cell
// [SECTION] Entry points
#include "catalogue/catalogue_check.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <type_traits>

#include "catalogue/catalogue_paths.h"
#include "catalogue/databases.h"
#include "catalogue/grade_column.h"
#include "catalogue/lookups.h"
#include "platform/assets/asset_store.h"
#include "platform/prefs/record_json.h"

namespace {

using engine::RecordJson;

// -------------------------------------------------------------------------------------------------
// [SECTION] Reporting
// -------------------------------------------------------------------------------------------------

class Report {
 public:
  // An index of -1 stands for a finding about the file or list as a whole, and FormatViolation
  // then prints no record number. Findings keep the order in which they are added, so the order of
  // the rule calls in CheckCatalogue is the order of the printed lines.
  void Add(std::string_view file, int index, std::string id, std::string field,
           std::string message) {
    violations_.push_back(
        {std::string(file), index, std::move(id), std::move(field), std::move(message)});
  }
  // Moves the findings out and leaves the report's own list unspecified, so this belongs after the
  // last rule has run.
  std::vector<CatalogueViolation> Take() { return std::move(violations_); }

 private:
  std::vector<CatalogueViolation> violations_;
};

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The text of a member used as a record's identifier, whatever JSON type it was written with.
std::string IdText(const RecordJson& element, std::string_view idField) {
  // This runs before the element's shape has been checked, so the element may be a bare number, a
  // list or null. Those have no members to search and give an empty identifier.
  if (!element.is_object()) return {};
  const auto it = element.find(std::string(idField));
  if (it == element.end()) return {};
  // Strings are taken as they are because dump() would put JSON quotes around them.
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<std::int64_t>());
  // Any other type is shown as its JSON text, so a report can still point at the record when its
  // identifier is written as 1.5 or null.
  return it->dump();
}

// -------------------------------------------------------------------------------------------------
// [SECTION] Shape
// -------------------------------------------------------------------------------------------------
// The expected type of every member comes from the record's own default value written as record
// JSON: text members are strings, flags booleans, whole-number members (identifiers, counts,
// enumerations) integers, other numbers floats, resource references null (a path or null), the
// colour an object of its own. A member of the wrong type, or one no field declares, is reported.

const char* ExpectedKind(const RecordJson& schema) {
  // The phrases describe what Matches accepts for the same schema type, so a change to one switch
  // needs the same change in the other. A null schema, for example, reads as "a resource path or
  // null" because Matches takes a string or null there.
  switch (schema.type()) {
    case RecordJson::value_t::string:
      return "text";
    case RecordJson::value_t::boolean:
      return "true or false";
    case RecordJson::value_t::number_integer:
    case RecordJson::value_t::number_unsigned:
      return "a whole number";
    case RecordJson::value_t::number_float:
      return "a number";
    case RecordJson::value_t::null:
      return "a resource path or null";
    case RecordJson::value_t::object:
      return "an object";
    case RecordJson::value_t::array:
      return "a list";
    default:
      return "a value";
  }
}

// Accepts a number that has no fraction and fits an int, however it was written: 3 and 3.0 pass,
// 3.5 and 3000000000 do not.
bool IsWhole32(const RecordJson& v) {
  if (v.is_number_integer()) {
    const std::int64_t n = v.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
  }
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<int>::max();
  if (v.is_number_float()) {
    // The value is rounded to float first and then widened to double, because double holds both
    // int limits exactly while float cannot hold the upper one. A written 2147483647.0 rounds up
    // to 2147483648 as a float and is therefore refused.
    const double d = static_cast<double>(v.get<float>());
    return std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
           d <= std::numeric_limits<int>::max();
  }
  return false;
}

// Compares one member with the default written for the same field. The test is by kind and not by
// identical JSON type: a field with a fractional default also takes a plain 5, and a whole-number
// field takes 5.0.
bool Matches(const RecordJson& value, const RecordJson& schema) {
  switch (schema.type()) {
    case RecordJson::value_t::string:
      return value.is_string();
    case RecordJson::value_t::boolean:
      return value.is_boolean();
    case RecordJson::value_t::number_integer:
    case RecordJson::value_t::number_unsigned:
      return IsWhole32(value);
    case RecordJson::value_t::number_float:
      return value.is_number();
    case RecordJson::value_t::null:
      // An empty resource reference is written as null in the schema, so null here means "path or
      // nothing" and a string has to pass as well.
      return value.is_null() || value.is_string();
    case RecordJson::value_t::object:
      return value.is_object();
    case RecordJson::value_t::array:
      return value.is_array();
    default:
      return true;
  }
}

// Returns false when the record cannot be read as its type at all.
bool CheckShape(const RecordJson& value, const RecordJson& schema, const std::string& prefix,
                std::string_view file, int index, const std::string& id, Report& report) {
  // Stays true until a member has the wrong type. LoadList uses the result to decide whether to
  // convert the record.
  bool readable = true;
  // The loop walks the members that were written, not those of the schema, so a member left out of
  // the data is not reported here.
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string field = prefix + it.key();
    const auto expected = schema.find(it.key());
    if (expected == schema.end()) {
      // An undeclared member is reported but leaves the record readable, so the record is still
      // converted and the later rules still look at it.
      report.Add(file, index, id, field, "no such field in this record");
      continue;
    }
    if (!Matches(*it, *expected)) {
      // Numbers are quoted by value because the type name alone would not explain the fault: for
      // 3.5 in an integer field the text is "expected a whole number, found the number 3.5".
      report.Add(file, index, id, field,
                 std::string("expected ") + ExpectedKind(*expected) + ", found " +
                     (it->is_number() ? "the number " + it->dump() : it->type_name()));
      readable = false;
      continue;
    }
    if (expected->is_object()) {
      // The recursive call stands before "&& readable" on purpose. The other way round, an earlier
      // fault would short-circuit the call and the nested object's faults would go unreported. The
      // dotted prefix makes a nested member r of a field x appear as "x.r".
      readable = CheckShape(*it, *expected, field + ".", file, index, id, report) && readable;
    }
  }
  return readable;
}

// -------------------------------------------------------------------------------------------------
// [SECTION] Loading the lists
// -------------------------------------------------------------------------------------------------

template <class T>
struct List {
  // Kept with the records so that a rule can name the file without being told which list it was
  // given.
  std::string file;
  std::vector<T> items;  // every element; an unreadable one holds the record's defaults
  std::vector<bool> ok;  // whether the element was read; rules look only at readable ones
  // Set once the expected member was found and is a list, even an empty one or one with unreadable
  // elements. Rules about empty lists test it first, so a file that failed to load is not also
  // reported as empty.
  bool loaded = false;

  std::size_t size() const { return items.size(); }
};

// Reads one file into a List and reports what cannot be read. The early returns leave loaded
// false, which makes Usable refuse the list. Past them, items and ok gain one entry for each
// element, so a position in either is the element's position in the file.
template <class T>
List<T> LoadList(const engine::AssetStore& assets, std::string_view file, const char* member,
                 std::string_view idField, Report& report) {
  List<T> list;
  list.file = std::string(file);
  std::string error;
  const std::optional<RecordJson> doc = assets.LoadData(file, &error);
  if (!doc) {
    report.Add(file, -1, "", "", error);
    return list;
  }
  if (!doc->is_object()) {
    report.Add(file, -1, "", "", std::string("expected an object, found ") + doc->type_name());
    return list;
  }
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    // A stray member does not stop the load: the wanted list may still be there beside it.
    if (it.key() != member) report.Add(file, -1, "", it.key(), "no such list in this file");
  }
  const auto items = doc->find(member);
  if (items == doc->end()) {
    report.Add(file, -1, "", member, "the list is missing");
    return list;
  }
  if (!items->is_array()) {
    report.Add(file, -1, "", member, std::string("expected a list, found ") + items->type_name());
    return list;
  }
  list.loaded = true;
  RecordJson schema;
  // The schema is a default-constructed record passed through the same conversion as real data, so
  // a field's default decides its expected type. For Case, price = 0.0f asks for a number,
  // isBpCase = false for a boolean, and the text fields for strings.
  to_json(schema, T{});
  int index = 0;
  for (const RecordJson& element : *items) {
    const std::string id = IdText(element, idField);
    bool readable = element.is_object();
    if (!readable) {
      report.Add(file, index, id, "",
                 std::string("expected a record, found ") + element.type_name());
    } else {
      // The empty prefix marks the top level, where a field is reported by its plain name.
      readable = CheckShape(element, schema, "", file, index, id, report);
    }
    std::optional<T> value;
    // Conversion is tried only for records that passed the shape check, so one wrong member is not
    // reported twice. A record can still fail here, and then the converter's own message is
    // reported.
    if (readable) {
      std::string inner;
      value = engine::FromRecordJson<T>(element, &inner);
      if (!value) report.Add(file, index, id, "", inner);
    }
    list.ok.push_back(value.has_value());
    // A default record fills the place of an unreadable one to keep positions aligned: if element
    // 2 cannot be read, element 3 still sits at items[3] and is reported as record 3. A rule must
    // therefore test ok[i] before it trusts items[i].
    list.items.push_back(value ? std::move(*value) : T{});
    ++index;
  }
  return list;
}

// -------------------------------------------------------------------------------------------------
// [SECTION] Resources
// -------------------------------------------------------------------------------------------------

class Resources {
 public:
  // Both arguments are kept as references, so the asset store and the report must outlive this
  // object.
  Resources(const engine::AssetStore& assets, Report& report) : assets_(assets), report_(report) {}

  // Works for any reference type with a path and empty(), which lets pictures, textures and models
  // share one rule. The kind is used in the messages, while the extension goes to the store with
  // the path to find the file.
  template <class Ref>
  void Check(std::string_view file, int index, const std::string& id, const char* field,
             const Ref& ref, bool required, const char* kind, const char* extension) {
    if (ref.empty()) {
      // An empty reference is a fault only where the field is required. Either way there is no
      // path to look up, so the check ends here.
      if (required) report_.Add(file, index, id, field, std::string("no ") + kind + " given");
      return;
    }
    if (!assets_.Exists(ref.path, extension)) {
      // The message gives both the path as authored and the location it resolves to, which shows
      // whether the path or the file is at fault.
      report_.Add(file, index, id, field,
                  std::string(kind) + " " + Quoted(ref.path) + " not found (" +
                      assets_.Resolve(ref.path, extension).string() + ")");
    }
  }
  // Pictures leave it to the caller whether the field may be empty, unlike Texture and Model,
  // which always allow it.
  void Picture(std::string_view f, int i, const std::string& id, const char* field,
               const engine::PictureRef& ref, bool required) {
    Check(f, i, id, field, ref, required, "picture", ".png");
  }
  void Texture(std::string_view f, int i, const std::string& id, const char* field,
               const engine::TextureRef& ref) {
    Check(f, i, id, field, ref, false, "texture", ".png");
  }
  void Model(std::string_view f, int i, const std::string& id, const char* field,
             const engine::ModelRef& ref) {
    Check(f, i, id, field, ref, false, "model template", ".obj");
  }

 private:
  const engine::AssetStore& assets_;
  Report& report_;
};

// -------------------------------------------------------------------------------------------------
// [SECTION] Record rules
// -------------------------------------------------------------------------------------------------

constexpr int FIRST_FRAGMENT_ID = 798;
// Inclusive: 798 to 803 makes six tiers. CheckWeapons uses the range both ways, refusing a
// fragment record outside it and asking for a fragment record at each id inside it.
constexpr int LAST_FRAGMENT_ID = 803;
// The message in CheckCollections spells this identifier out by hand, so the two must be changed
// together.
constexpr std::string_view GIFT_COLLECTION_ID = "NAM";

// The lists are all loaded before the first rule runs, because the rules refer across them:
// weapons name cases, boxes, rarities and collections, and the rewards look back into weapons.
// After loading they are passed on as const, which keeps pointers into their items valid.
struct Lists {
  List<Weapon> weapons;
  List<Case> cases;
  List<Box> boxes;
  List<Gift> gifts;
  List<Rarity> rarities;
  List<Collection> collections;
  List<Mission> missions;
  List<Mission> dailyMissions;
  List<Reward> rewards;
  List<Case> battleCases;
  List<Box> battleBoxes;
  List<Rank> ranks;
};

std::string WeaponId(const Weapon& w) {
  return ::Catalogue::ItemIdText(w.id);
}

// Whether a list loaded with every record readable. References into a list that did not are not
// checked: its own file error is the fault to mend, and every reference would only repeat it.
template <class T>
bool Usable(const List<T>& list) {
  // A list that loaded with no elements passes, because the loop below finds nothing unreadable. A
  // reference into an empty list is therefore still reported as naming nothing.
  if (!list.loaded) return false;
  for (bool ok : list.ok) {
    if (!ok) return false;
  }
  return true;
}

// A weapon's caseId may name a case from either list. Gifts and track rewards of type Case are
// looked up in c.cases alone and do not use this function.
bool AnyCase(const Lists& c, std::string_view id) {
  return ::Catalogue::FindCase(c.cases.items, id) || ::Catalogue::FindCase(c.battleCases.items, id);
}
bool AnyBox(const Lists& c, std::string_view id) {
  return ::Catalogue::FindBox(c.boxes.items, id) || ::Catalogue::FindBox(c.battleBoxes.items, id);
}

void CheckCollectionRef(const Lists& c, Report& report, std::string_view file, int index,
                        const std::string& id, const std::string& collectionId) {
  // An empty identifier means that no collection is named, and it passes.
  if (!collectionId.empty() && Usable(c.collections) &&
      !::Catalogue::FindCollection(c.collections.items, collectionId)) {
    report.Add(file, index, id, "collectionId", "names no collection " + Quoted(collectionId));
  }
}

void CheckWeapons(const Lists& c, Resources& res, Report& report) {
  const List<Weapon>& list = c.weapons;
  // Holds the ids of readable weapons seen so far, so a placeholder's default id cannot count as a
  // repeat.
  std::set<int> seen;
  // Gathered over the whole loop, since the rule it feeds concerns the rarity list as a whole and
  // needs to run only once.
  bool anyNameless = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list.ok[i]) continue;
    const Weapon& w = list.items[i];
    const int index = static_cast<int>(i);
    const std::string id = WeaponId(w);
    const std::string_view file = list.file;
    // The first holder of an id is not reported, but each later one is: with ids 5, 5, 5 the
    // reports are for records 1 and 2.
    if (!seen.insert(w.id).second)
      report.Add(file, index, id, "id", "repeats an earlier weapon id");
    anyNameless = anyNameless || w.isNameless;
    // An empty rarity passes these two lookups. The container rules further down decide whether
    // the weapon needs one.
    const bool rarities = Usable(c.rarities);
    if (rarities && !w.rarityCaseId.empty() &&
        !::Catalogue::FindRarityById(c.rarities.items, w.rarityCaseId)) {
      report.Add(file, index, id, "rarityCaseId", "names no rarity " + Quoted(w.rarityCaseId));
    }
    if (rarities && !w.rarityBoxId.empty() &&
        !::Catalogue::FindRarityById(c.rarities.items, w.rarityBoxId)) {
      report.Add(file, index, id, "rarityBoxId", "names no rarity " + Quoted(w.rarityBoxId));
    }
    // A container weapon without a grade of that container can never be drawn or listed there.
    if (!w.caseId.empty() && w.rarityCaseId.empty()) {
      report.Add(file, index, id, "rarityCaseId", "a case weapon needs a case rarity");
    }
    if (!w.boxId.empty() && w.rarityBoxId.empty()) {
      report.Add(file, index, id, "rarityBoxId", "a box weapon needs a box rarity");
    }
    // Both case lists must be usable before a miss counts, because the identifier may belong to a
    // record that could not be read in either of them. The box rule below works the same way.
    if (!w.caseId.empty() && Usable(c.cases) && Usable(c.battleCases) && !AnyCase(c, w.caseId)) {
      report.Add(file, index, id, "caseId", "names no case " + Quoted(w.caseId));
    }
    if (!w.boxId.empty() && Usable(c.boxes) && Usable(c.battleBoxes) && !AnyBox(c, w.boxId)) {
      report.Add(file, index, id, "boxId", "names no box " + Quoted(w.boxId));
    }
    CheckCollectionRef(c, report, file, index, id, w.collectionId);
    // Zero stands for no fragment. Any other value must be the id of a record in this same list
    // that is itself marked as a fragment.
    if (w.fragmentId != 0) {
      const Weapon* fragment = ::Catalogue::FindWeaponById(list.items, w.fragmentId);
      if (!fragment || !fragment->isFragment) {
        report.Add(file, index, id, "fragmentId",
                   "names no fragment record " + std::to_string(w.fragmentId));
      }
    }
    // The tier loop below visits only the ids of the range, so a fragment record with id 804 would
    // never be looked at there. It is caught here.
    if (w.isFragment && (w.id < FIRST_FRAGMENT_ID || w.id > LAST_FRAGMENT_ID)) {
      report.Add(file, index, id, "id",
                 "a fragment record must be one of the tiers " + std::to_string(FIRST_FRAGMENT_ID) +
                     ".." + std::to_string(LAST_FRAGMENT_ID));
    }
    // The sprite is the one picture a weapon must have. The resources after it may be left empty,
    // but a path that is given must exist.
    res.Picture(file, index, id, "sprite", w.sprite, true);
    res.Model(file, index, id, "modelTemplate", w.modelTemplate);
    res.Texture(file, index, id, "albedo", w.albedo);
    res.Texture(file, index, id, "metalic", w.metalic);
    res.Texture(file, index, id, "normalMap", w.normalMap);
    res.Texture(file, index, id, "heightMap", w.heightMap);
    res.Texture(file, index, id, "occlussin", w.occlussin);
    res.Texture(file, index, id, "detailMask", w.detailMask);
    res.Texture(file, index, id, "detailAlbedo", w.detailAlbedo);
    res.Texture(file, index, id, "detailNormal", w.detailNormal);
    res.Picture(file, index, id, "previewSprite", w.previewSprite, false);
    res.Picture(file, index, id, "rankPreviewSprite", w.rankPreviewSprite, false);
  }
  // Runs after the loop because a single nameless weapon is enough to need such a grade. The
  // report carries index -1, since no one rarity record is at fault.
  if (anyNameless && Usable(c.rarities) && !::Catalogue::FindNamelessRarity(c.rarities.items)) {
    report.Add(c.rarities.file, -1, "", "chanceId",
               "nameless weapons exist but no grade's chanceId contains \"NAME1\"");
  }
  // Fragment tiers: ten fragments of tier n become one of tier n + 1, up to the last tier.
  if (!c.weapons.loaded) return;
  // Walks the ids and not the records, so that a gap in the tiers is noticed. An absent id and an
  // id held by an ordinary weapon give the same report.
  for (int tier = FIRST_FRAGMENT_ID; tier <= LAST_FRAGMENT_ID; ++tier) {
    const Weapon* fragment = ::Catalogue::FindWeaponById(list.items, tier);
    if (!fragment || !fragment->isFragment) {
      report.Add(list.file, -1, std::to_string(tier), "isFragment",
                 "fragment tier " + std::to_string(tier) + " has no fragment record");
      // Without a fragment record there is nothing to look up skins for, and the pointer used for
      // the index below may be null.
      continue;
    }
    if (::Catalogue::FragmentSkins(list.items, std::to_string(tier)).empty()) {
      // The lookup returns a pointer into items, so subtracting the start of the vector gives the
      // record's position. This holds only while items is neither copied nor resized.
      const int index = static_cast<int>(fragment - list.items.data());
      report.Add(list.file, index, std::to_string(tier), "id",
                 "no skin is created from this fragment (no weapon has this fragmentId)");
    }
  }
}

// Serves both Case and Box, whose fields used here differ only in the name of the identifier.
template <class Container>
void CheckContainerRecords(const Lists& c, const List<Container>& list, Resources& res,
                           Report& report) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list.ok[i]) continue;
    const Container& k = list.items[i];
    const int index = static_cast<int>(i);
    std::string id;
    // The choice has to be made at compile time: with a plain if, both branches would be compiled
    // for each type, and Case has no boxId.
    if constexpr (std::is_same_v<Container, Case>) {
      id = k.caseId;
    } else {
      id = k.boxId;
    }
    if (id.empty()) {
      report.Add(list.file, index, id, std::is_same_v<Container, Case> ? "caseId" : "boxId",
                 "the identifier is empty");
    }
    CheckCollectionRef(c, report, list.file, index, id, k.collectionId);
    // Both pictures are required, for the battle containers as well, because CheckCatalogue sends
    // all four container lists through here.
    res.Picture(list.file, index, id, "sprite", k.sprite, true);
    res.Picture(list.file, index, id, "shopSprite", k.shopSprite, true);
  }
}

void CheckGifts(const Lists& c, Resources& res, Report& report) {
  const List<Gift>& list = c.gifts;
  // The loaded test keeps a file that failed to load from being reported a second time as empty.
  if (list.loaded && list.items.empty()) {
    report.Add(list.file, -1, "", "gifts", "a gift opening needs at least one gift content");
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list.ok[i]) continue;
    const Gift& g = list.items[i];
    const int index = static_cast<int>(i);
    // The name serves as the record's label in the reports. The itemId cannot, since it must be
    // empty for a content of type Gift.
    const std::string& id = g.giftName;
    // Unlike a weapon's rarities, an empty rarityId is not let off here: it is looked up like any
    // other text.
    if (Usable(c.rarities) && !::Catalogue::FindRarityById(c.rarities.items, g.rarityId)) {
      report.Add(list.file, index, id, "rarityId", "names no rarity " + Quoted(g.rarityId));
    }
    // The type decides which list itemId points into, so the identifier cannot be judged without
    // it.
    switch (g.itemType) {
      case ItemType::Weapon:
      case ItemType::Fragment: {
        const bool fragment = g.itemType == ItemType::Fragment;
        // This leaves only the switch. The collection and the sprite of the gift are still checked
        // below.
        if (!Usable(c.weapons)) break;
        const Weapon* w = ::Catalogue::FindWeaponByIdText(c.weapons.items, g.itemId);
        if (!w) {
          // The two kinds share the weapon list, so finding the id is not enough: the record's
          // isFragment must also agree with the declared type, in both directions.
          report.Add(list.file, index, id, "itemId", "names no weapon " + Quoted(g.itemId));
        } else if (w->isFragment != fragment) {
          report.Add(list.file, index, id, "itemId",
                     fragment ? "a Fragment content must name a fragment record"
                              : "a Weapon content must not name a fragment record");
        }
        break;
      }
      case ItemType::Case:
        // Only the ordinary case list counts here, so the id of a case found just in the battle
        // list is reported.
        if (Usable(c.cases) && !::Catalogue::FindCase(c.cases.items, g.itemId)) {
          report.Add(list.file, index, id, "itemId", "names no case " + Quoted(g.itemId));
        }
        break;
      case ItemType::Box:
        if (Usable(c.boxes) && !::Catalogue::FindBox(c.boxes.items, g.itemId)) {
          report.Add(list.file, index, id, "itemId", "names no box " + Quoted(g.itemId));
        }
        break;
      case ItemType::Gift:
        if (!g.itemId.empty()) {
          report.Add(list.file, index, id, "itemId", "a Gift content has the empty identifier");
        }
        break;
      default:
        // Reached when the data holds a whole number that matches no enumerator. The shape check
        // lets it through, because it tests enumerations only as integers.
        report.Add(list.file, index, id, "itemType",
                   "not an item type: " + std::to_string(static_cast<int>(g.itemType)));
        break;
    }
    CheckCollectionRef(c, report, list.file, index, id, g.collectionId);
    res.Picture(list.file, index, id, "sprite", g.sprite, true);
  }
}

void CheckRarities(const Lists& c, Resources& res, Report& report) {
  const List<Rarity>& list = c.rarities;
  if (list.loaded && list.items.empty()) {
    report.Add(list.file, -1, "", "rarities", "the rarity list is empty");
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list.ok[i]) continue;
    const Rarity& r = list.items[i];
    const int index = static_cast<int>(i);
    if (r.chanceId.empty()) report.Add(list.file, index, "", "chanceId", "the identifier is empty");
    for (const auto column :
         {::Catalogue::GradeColumn::Case, ::Catalogue::GradeColumn::Box,
          ::Catalogue::GradeColumn::Sticker, ::Catalogue::GradeColumn::Fragment}) {
      // The same range applies to all four columns. The exclusion marker is compared exactly, so
      // -1 passes while -0.5 and 100.5 are reported, and 0 and 100 are both allowed. Writing the
      // range as a negated "inside" test also refuses a value that is not a number.
      const float t = ::Catalogue::Threshold(r, column);
      if (t != ::Catalogue::EXCLUDED && !(t >= 0.0f && t <= 100.0f)) {
        report.Add(list.file, index, r.chanceId, ::Catalogue::ColumnName(column),
                   "a threshold is a percentage 0..100, or -1 to exclude the grade");
      }
    }
    res.Picture(list.file, index, r.chanceId, "gradientSprite", r.gradientSprite, true);
    res.Picture(list.file, index, r.chanceId, "bgSprite", r.bgSprite, true);
  }
}

void CheckCollections(const Lists& c, Resources& res, Report& report) {
  const List<Collection>& list = c.collections;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list.ok[i]) continue;
    const Collection& k = list.items[i];
    const int index = static_cast<int>(i);
    res.Picture(list.file, index, k.collectionId, "collectionLogoSprite", k.collectionLogoSprite,
                true);
    res.Picture(list.file, index, k.collectionId, "collectionBgSprite", k.collectionBgSprite, true);
  }
  // The identifier is fixed in the program and no record refers to it, so the reference checks
  // would not notice its absence.
  if (list.loaded && !::Catalogue::FindCollection(list.items, GIFT_COLLECTION_ID)) {
    report.Add(list.file, -1, std::string(GIFT_COLLECTION_ID), "collectionId",
               "the gift opening screen shows the collection \"NAM\", which is missing");
  }
}

// Both mission files go through here. An empty list is a fault only for the daily pool, so the
// flag separates two lists of the same record type.
void CheckMissions(const List<Mission>& list, bool isDaily, Report& report) {
  if (isDaily && list.loaded && list.items.empty()) {
    report.Add(list.file, -1, "", "missions", "the daily mission pool is empty");
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list.ok[i]) continue;
    const Mission& m = list.items[i];
    const int index = static_cast<int>(i);
    const std::string id = std::to_string(m.id);
    if (m.quantity <= 0) report.Add(list.file, index, id, "quantity", "the target must be above 0");
    if (!IsKnownMissionType(m.missionType)) {
      report.Add(list.file, index, id, "missionType",
                 "not a mission type: " + std::to_string(static_cast<int>(m.missionType)));
    }
  }
}

// A whole number of gold as the game writes it: decimal digits, above zero.
bool IsGoldAmount(const std::string& value) {
  // Parsing alone would not settle the spelling. The number is written back as text and compared
  // with the input, so a form such as "050" fails even if it parses, because 50 is written back as
  // "50".
  const std::optional<int> n = ::Catalogue::ParseItemIdNumber(value);
  return n && *n > 0 && ::Catalogue::ItemIdText(*n) == value;
}

// Judges one track of one level, and CheckRewards calls it twice for each reward. The field names
// come from the caller so that a fault is reported under the member it was read from: the value
// field when the value is wrong, the type field when the type cannot be served.
void CheckRewardValue(const Lists& c, Report& report, int index, const std::string& id,
                      const char* valueField, const char* typeField, const std::string& value,
                      RewardBattleType type, bool freeTrack) {
  const std::string_view file = c.rewards.file;
  // The return comes before the switch, so the type beside an empty value is not checked either.
  if (value.empty()) return;  // no reward on this track at this level
  switch (type) {
    case RewardBattleType::RandomCase: {
      bool any = false;
      // One case is enough when freeTrack is false. Otherwise at least one must have isBpCase
      // unset: with two cases that both set it, the free track is reported and the other is not.
      // Placeholders of unreadable records are counted too, which is why the result matters only
      // if the list is usable.
      for (const Case& k : c.cases.items) any = any || !freeTrack || !k.isBpCase;
      if (!any && Usable(c.cases)) {
        report.Add(file, index, id, typeField,
                   freeTrack ? "a free random case needs a case that is not a battle-pass case"
                             : "a random case needs at least one case");
      }
      break;
    }
    case RewardBattleType::RandomBox:
      if (Usable(c.boxes) && c.boxes.items.empty()) {
        report.Add(file, index, id, typeField, "a random box needs a box");
      }
      break;
    case RewardBattleType::BattleCase:
      // The value is tested against the weapons, not against the battle case list: what counts is
      // that at least one weapon carries this caseId. BattleBox below does the same with boxId.
      if (Usable(c.weapons) && ::Catalogue::CaseContents(c.weapons.items, value).empty()) {
        report.Add(file, index, id, valueField, "no weapon has the caseId " + Quoted(value));
      }
      break;
    case RewardBattleType::BattleBox:
      if (Usable(c.weapons) && ::Catalogue::BoxContents(c.weapons.items, value).empty()) {
        report.Add(file, index, id, valueField, "no weapon has the boxId " + Quoted(value));
      }
      break;
    case RewardBattleType::Gold:
      if (!IsGoldAmount(value)) {
        report.Add(file, index, id, valueField,
                   "a Gold value is a whole decimal number above 0, found " + Quoted(value));
      }
      break;
    case RewardBattleType::Case:
      if (Usable(c.cases) && !::Catalogue::FindCase(c.cases.items, value)) {
        report.Add(file, index, id, valueField, "names no case " + Quoted(value));
      }
      break;
    default:
      report.Add(file, index, id, typeField,
                 "not a reward type: " + std::to_string(static_cast<int>(type)));
      break;
  }
}

void CheckRewards(const Lists& c, Resources& res, Report& report) {
  const List<Reward>& list = c.rewards;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list.ok[i]) continue;
    const Reward& r = list.items[i];
    const int index = static_cast<int>(i);
    const std::string id = std::to_string(r.id);
    // The grant step stops at the first level above the player's, so the track must run 1, 2, 3...
    if (r.id != index + 1) {
      report.Add(list.file, index, id, "id",
                 "the reward at position " + std::to_string(index) + " must have id " +
                     std::to_string(index + 1));
    }
    // The last argument is the free-track flag. It changes the outcome only for a random case; the
    // other types follow the same rule on both tracks.
    CheckRewardValue(c, report, index, id, "reward", "rewardType", r.reward, r.rewardType, true);
    CheckRewardValue(c, report, index, id, "rewardGold", "rewardGoldType", r.rewardGold,
                     r.rewardGoldType, false);
    // Neither picture is required, which suits a level that gives nothing on one of its tracks.
    res.Picture(list.file, index, id, "rewardSprite", r.rewardSprite, false);
    res.Picture(list.file, index, id, "rewardGoldSprite", r.rewardGoldSprite, false);
  }
}

void CheckRanks(const Lists& c, Resources& res, Report& report) {
  const List<Rank>& list = c.ranks;
  std::set<std::string> names;
  // Points at the last readable rank, so after an unreadable record the comparison is with the
  // nearest good one before it. It is null until the first readable rank has been handled.
  const Rank* previous = nullptr;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list.ok[i]) continue;
    const Rank& r = list.items[i];
    const int index = static_cast<int>(i);
    const std::string& id = r.rankName;
    // The rank name is the key that marks its reward as taken.
    if (r.rankName.empty()) {
      report.Add(list.file, index, id, "rankName", "the name is empty");
    } else if (!names.insert(r.rankName).second) {
      report.Add(list.file, index, id, "rankName", "repeats an earlier rank name");
    }
    // Progress towards a rank divides by the points between it and the one before.
    if (previous && r.points <= previous->points) {
      report.Add(list.file, index, id, "points", "ranks must rise in points");
    }
    if (!previous && r.points <= 0) {
      report.Add(list.file, index, id, "points", "the first rank needs points above 0");
    }
    // Set even when this rank was just reported, so each rank is judged against its neighbour: for
    // 100, 50, 80 only the 50 is reported.
    previous = &r;
    switch (r.type) {
      case RewardRankType::Weapon: {
        // For this type the reward is a weapon id, while for the types below it is an amount. The
        // result of the lookup is used only if the weapon list is usable.
        const Weapon* w = ::Catalogue::FindWeaponById(c.weapons.items, r.reward);
        if (Usable(c.weapons) && (!w || w->isFragment)) {
          report.Add(list.file, index, id, "reward",
                     "names no weapon (not a fragment) " + std::to_string(r.reward));
        }
        break;
      }
      case RewardRankType::RandomCase:
        if (Usable(c.cases) && c.cases.items.empty()) {
          report.Add(list.file, index, id, "type", "a random case needs at least one case");
        }
        // A random case also carries an amount, so it goes on to the same above-zero test as gold
        // and gifts.
        [[fallthrough]];
      case RewardRankType::Gold:
      case RewardRankType::Gift:
        if (r.reward <= 0) report.Add(list.file, index, id, "reward", "the amount must be above 0");
        break;
      default:
        report.Add(list.file, index, id, "type",
                   "not a rank reward type: " + std::to_string(static_cast<int>(r.type)));
        break;
    }
    res.Picture(list.file, index, id, "sprite", r.sprite, true);
    res.Picture(list.file, index, id, "gradSprite", r.gradSprite, true);
  }
}

// -------------------------------------------------------------------------------------------------
// [SECTION] Odds
// -------------------------------------------------------------------------------------------------

// Along each column the thresholds of the kept grades after the first must not rise: the draw
// tests them from the rarest down, so a rising value hides the grades before it.
void CheckThresholdOrder(const Lists& c, Report& report) {
  const List<Rarity>& list = c.rarities;
  for (const auto column :
       {::Catalogue::GradeColumn::Case, ::Catalogue::GradeColumn::Box,
        ::Catalogue::GradeColumn::Sticker, ::Catalogue::GradeColumn::Fragment}) {
    // Excluded grades have to be left out first: their marker of -1 would sit below its
    // neighbours, and the next real threshold would look like a rise.
    const std::vector<const Rarity*> kept = ::Catalogue::KeptGrades(list.items, column);
    // Starts at 2 because the first kept grade is exempt, so the first pair compared is positions
    // 1 and 2. With 10, 40, 20, 25 the 40 passes although it is above 10, and the 25 is reported
    // because it is above 20. Equal neighbours pass.
    for (std::size_t i = 2; i < kept.size(); ++i) {
      if (::Catalogue::Threshold(*kept[i], column) > ::Catalogue::Threshold(*kept[i - 1], column)) {
        report.Add(list.file, static_cast<int>(kept[i] - list.items.data()), kept[i]->chanceId,
                   ::Catalogue::ColumnName(column),
                   "rises above the threshold of " + Quoted(kept[i - 1]->chanceId) +
                       " before it; thresholds fall along the list");
      }
    }
  }
}

// Whether a roll of the column can pick a grade for which `has` finds an item.
template <class Has>
bool CanFill(const std::vector<Rarity>& rarities, ::Catalogue::GradeColumn column, Has has) {
  const std::vector<const Rarity*> kept = ::Catalogue::KeptGrades(rarities, column);
  // The result runs parallel to kept: reachable[i] answers for kept[i]. A grade can be kept in the
  // column and still never be drawn, so having an item in it does not help.
  const std::vector<bool> reachable = ::Catalogue::ReachableGrades(kept, column);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (reachable[i] && has(*kept[i])) return true;
  }
  // Also the answer when the column keeps no grade at all.
  return false;
}

std::string CannotFill(::Catalogue::GradeColumn column) {
  return std::string("no item in a grade the ") + ::Catalogue::ColumnName(column) +
         " odds can draw: a strip cell could never be filled";
}

void CheckContainersFill(const Lists& c, Report& report) {
  // Asks of each container whether at least one grade its odds can draw has an item in it. It
  // reads weapons, rarities and gifts without testing ok, so the caller must first make sure that
  // those three lists are usable.
  const std::vector<Weapon>& weapons = c.weapons.items;
  const std::vector<Rarity>& rarities = c.rarities.items;
  for (const List<Case>* list : {&c.cases, &c.battleCases}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (!list->ok[i]) continue;
      const std::string& id = list->items[i].caseId;
      // The column depends on the weapons in the case, not on a field of the case record, so
      // adding or removing a weapon can change which odds are tested.
      const auto column = ::Catalogue::CaseColumn(weapons, id);
      const bool fills = CanFill(rarities, column, [&](const Rarity& g) {
        for (const Weapon& w : weapons) {
          // Both conditions must hold for the same weapon: it belongs to this case, and its case
          // grade is the one being tried. A weapon in the case whose grade cannot be drawn does
          // not fill a cell.
          if (w.caseId == id && w.rarityCaseId == g.chanceId) return true;
        }
        return false;
      });
      if (!fills) report.Add(list->file, static_cast<int>(i), id, "caseId", CannotFill(column));
    }
  }
  for (const List<Box>* list : {&c.boxes, &c.battleBoxes}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (!list->ok[i]) continue;
      const std::string& id = list->items[i].boxId;
      // A box's column follows from its identifier alone, without a look at its weapons.
      const auto column = ::Catalogue::BoxColumn(id);
      const bool fills = CanFill(rarities, column, [&](const Rarity& g) {
        for (const Weapon& w : weapons) {
          if (w.boxId == id && w.rarityBoxId == g.chanceId) return true;
        }
        return false;
      });
      if (!fills) report.Add(list->file, static_cast<int>(i), id, "boxId", CannotFill(column));
    }
  }
  // An empty gift list is already reported by CheckGifts, so it is passed over here.
  if (c.gifts.loaded && !c.gifts.items.empty()) {
    // Gift contents form a single pool without a container record, so there is one test for the
    // whole list and its report carries index -1.
    const auto column = ::Catalogue::GradeColumn::Sticker;
    const bool fills = CanFill(rarities, column, [&](const Rarity& g) {
      for (const Gift& gift : c.gifts.items) {
        if (gift.rarityId == g.chanceId) return true;
      }
      return false;
    });
    if (!fills) report.Add(c.gifts.file, -1, "", "rarityId", CannotFill(column));
  }
}

}  // namespace

// -------------------------------------------------------------------------------------------------
// [SECTION] Entry points
// -------------------------------------------------------------------------------------------------

std::vector<CatalogueViolation> CheckCatalogue(const engine::AssetStore& assets) {
  // Must outlive the Resources object below, which writes to it, and is emptied only by the return
  // at the end.
  Report report;
  Lists c;
  c.weapons = LoadList<Weapon>(assets, CataloguePaths::WEAPON_DATA, "weapons", "id", report);
  c.cases = LoadList<Case>(assets, CataloguePaths::CASE_DATA, "cases", "caseId", report);
  c.boxes = LoadList<Box>(assets, CataloguePaths::BOX_DATA, "boxes", "boxId", report);
  c.gifts = LoadList<Gift>(assets, CataloguePaths::GIFT_DATA, "gifts", "giftName", report);
  c.rarities =
      LoadList<Rarity>(assets, CataloguePaths::RARITY_DATA, "rarities", "chanceId", report);
  c.collections = LoadList<Collection>(assets, CataloguePaths::COLLECTION_DATA, "collections",
                                       "collectionId", report);
  c.missions = LoadList<Mission>(assets, CataloguePaths::MISSIONS_DATA, "missions", "id", report);
  // Shares the member name "missions" with the file above. Only the path and the list it is stored
  // in tell the two apart.
  c.dailyMissions =
      LoadList<Mission>(assets, CataloguePaths::DAILY_MISSIONS_DATA, "missions", "id", report);
  c.rewards = LoadList<Reward>(assets, CataloguePaths::REWARD_DATA, "rewards", "id", report);
  c.battleCases =
      LoadList<Case>(assets, CataloguePaths::BATTLE_CASE_DATA, "cases", "caseId", report);
  c.battleBoxes = LoadList<Box>(assets, CataloguePaths::BATTLE_BOX_DATA, "boxes", "boxId", report);
  c.ranks = LoadList<Rank>(assets, CataloguePaths::RANK_DATA, "ranks", "rankName", report);

  Resources res(assets, report);
  // The rule calls do not depend on one another's results: each reads the loaded lists and adds to
  // the report. Their order decides only the order of the findings.
  CheckWeapons(c, res, report);
  CheckContainerRecords(c, c.cases, res, report);
  CheckContainerRecords(c, c.boxes, res, report);
  CheckGifts(c, res, report);
  CheckRarities(c, res, report);
  CheckCollections(c, res, report);
  CheckMissions(c.missions, false, report);
  CheckMissions(c.dailyMissions, true, report);
  CheckRewards(c, res, report);
  CheckContainerRecords(c, c.battleCases, res, report);
  CheckContainerRecords(c, c.battleBoxes, res, report);
  CheckRanks(c, res, report);
  // The odds rules need the whole rarity list, and the fill rule every container item.
  if (Usable(c.rarities)) {
    CheckThresholdOrder(c, report);
    // The case and box lists are not tested here because CheckContainersFill skips their
    // unreadable records one by one. A missing weapon or gift, however, could make a sound
    // container look impossible to fill.
    if (Usable(c.weapons) && Usable(c.gifts)) CheckContainersFill(c, report);
  }
  return report.Take();
}

// Builds one line and leaves out the parts that are empty. Index 3, id "12" and field "boxId" give
// the file name, then ": record 3 (12), field boxId: " and the message. Record numbers count from
// 0, as positions in the list do.
std::string FormatViolation(const CatalogueViolation& v) {
  std::string line = v.file;
  if (v.index >= 0) {
    line += ": record " + std::to_string(v.index);
    if (!v.id.empty()) line += " (" + v.id + ")";
  } else if (!v.id.empty()) {
    // Covers findings without a record that still concern a known identifier, such as a missing
    // fragment tier, printed as ": 800" after the file name.
    line += ": " + v.id;
  }
  if (!v.field.empty()) line += ", field " + v.field;
  line += ": " + v.message;
  return line;
}

// Returns 0 when nothing was found and 1 for a bad directory or at least one finding, so the
// result can serve as a process exit code.
int RunCatalogueCheck(const std::filesystem::path& dir, std::ostream& out) {
  std::error_code ec;
  // The overload with an error code does not throw. A path that is missing or cannot be examined
  // yields false and is reported like one that is not a directory.
  if (!std::filesystem::is_directory(dir, ec)) {
    out << "catalogue check: " << dir.string() << " is not a directory\n";
    return 1;
  }
  const engine::AssetStore assets(dir);
  const std::vector<CatalogueViolation> violations = CheckCatalogue(assets);
  for (const CatalogueViolation& v : violations) out << FormatViolation(v) << "\n";
  if (violations.empty()) {
    out << "catalogue check: " << dir.string() << ": no problems found\n";
    return 0;
  }
  // The count comes last, after the findings themselves, and the wording follows it: "1 problem"
  // but "2 problems".
  out << "catalogue check: " << dir.string() << ": " << violations.size()
      << (violations.size() == 1 ? " problem\n" : " problems\n");
  return 1;
}
