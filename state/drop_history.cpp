// DropHistory: the records in memory and in the save's append-only log, and their text form.
#include "state/drop_history.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "state/storage.h"

// Holds the drop records in static memory beside the save's log of JSON entries. Init rebuilds the
// memory from the log: FromText runs RecordReader over an entry and then checks its nine members.
// New drops go the other way: RecordItem looks up the value and a missing grade in the catalogue,
// and Record writes the ToText form to the log before adding the record to memory. The code here
// only appends to the log, so entries that cannot be read stay in it. Without a preferences store
// the history lives in memory alone.
std::vector<DropRecord> DropHistory::_records;
std::size_t DropHistory::_unreadable = 0;
// Goes up in Init and Reset but not in Record: an append leaves the earlier records at their
// positions, so counts a reader has made of them stay good.
unsigned DropHistory::_generation = 0;

namespace {

// Indexed by the enumerator's number, so the order must match DropSource: Box is 2 and gives
// "box". The texts are stored in saves; after a change to one, entries written with the old text
// are refused as having an unknown source.
constexpr std::array<const char*, kDropSourceCount> kSourceTexts = {
    "case",    "fragment_case", "box",   "gift",   "fragments", "craft",
    "upgrade", "market",        "promo", "advert", "present",   "daily"};
// Indexed by DropCurrency in the same way. The empty text at 0 stands for None and is a valid
// stored value, unlike a missing currency, which FromText refuses.
constexpr std::array<const char*, 4> kCurrencyTexts = {"", "gold", "coins", "entries"};

const bool kRegistered = engine::StaticState::Register("DropHistory", &DropHistory::Reset);

}  // namespace

const char* SourceText(DropSource source) {
  const auto i = static_cast<std::size_t>(source);
  return i < kSourceTexts.size() ? kSourceTexts[i] : "";
}

std::optional<DropSource> SourceFromText(std::string_view text) {
  for (std::size_t i = 0; i < kSourceTexts.size(); ++i) {
    if (text == kSourceTexts[i]) return static_cast<DropSource>(i);
  }
  return std::nullopt;
}

bool IsOpening(DropSource source) {
  switch (source) {
    case DropSource::Case:
    case DropSource::FragmentCase:
    case DropSource::Box:
    case DropSource::Gift:
    case DropSource::Fragments:
      return true;
    default:
      return false;
  }
}

const char* CurrencyText(DropCurrency currency) {
  const auto i = static_cast<std::size_t>(currency);
  return i < kCurrencyTexts.size() ? kCurrencyTexts[i] : "";
}

// The keys must be those of RecordReader::KEYS, since FromText refuses an entry that lacks one of
// the nine. Source and currency are stored as texts but the item type as its number, so
// renumbering ItemType would change the meaning of stored entries.
std::string DropHistory::ToText(const DropRecord& r) {
  nlohmann::ordered_json j;
  j["time"] = r.time;
  j["source"] = SourceText(r.source);
  j["from"] = r.from;
  j["kind"] = static_cast<int>(r.itemType);
  j["item"] = r.itemId;
  j["grade"] = r.grade;
  j["value"] = r.value;
  j["cost"] = r.cost;
  j["currency"] = CurrencyText(r.currency);
  return j.dump();
}

namespace {

// One member of a record as read: a text, a whole number, another number, or anything else.
struct Member {
  enum Kind { Missing, Text, Integer, Number, Other } kind = Missing;
  std::string text;
  long long integer = 0;
  double number = 0.0;
};

// Reads a record's flat object member by member, without building a document (a save may hold a
// hundred thousand records, all read at start-up).
class RecordReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  // FromText picks members by their position in this list (0 is time, 3 is kind, 8 is currency),
  // so a change of order here has to be made there too.
  static constexpr std::array<const char*, 9> KEYS = {"time",  "source", "from", "kind",    "item",
                                                      "grade", "value",  "cost", "currency"};
  std::array<Member, KEYS.size()> members;
  bool flat = true;  // a single object of plain values

  bool null() override { return Set(Member::Other); }
  bool boolean(bool) override { return Set(Member::Other); }
  bool number_integer(number_integer_t v) override {
    Member* m = Current();
    if (m) {
      m->kind = Member::Integer;
      m->integer = v;
      m->number = static_cast<double>(v);
    }
    return Plain();
  }
  bool number_unsigned(number_unsigned_t v) override {
    Member* m = Current();
    if (m) {
      // A number above the long long maximum is kept as Number, with integer clamped, so it cannot
      // pass for an item kind, which has to be an Integer.
      m->kind = v <= static_cast<number_unsigned_t>(std::numeric_limits<long long>::max())
                    ? Member::Integer
                    : Member::Number;
      m->integer = static_cast<long long>(std::min<number_unsigned_t>(
          v, static_cast<number_unsigned_t>(std::numeric_limits<long long>::max())));
      m->number = static_cast<double>(v);
    }
    return Plain();
  }
  bool number_float(number_float_t v, const string_t&) override {
    Member* m = Current();
    if (m) {
      m->kind = Member::Number;
      m->number = v;
    }
    return Plain();
  }
  bool string(string_t& v) override {
    Member* m = Current();
    if (m) {
      m->kind = Member::Text;
      m->text = std::move(v);
    }
    return Plain();
  }
  bool binary(binary_t&) override { return Set(Member::Other); }
  bool start_object(std::size_t) override {
    // Returning false stops the parser, so a nested object ends the read at its opening brace.
    if (++depth_ > 1) flat = false;
    return flat;
  }
  // An unknown key leaves key_ at -1, so its plain value is read and dropped without refusing the
  // record. A key given twice overwrites its member, so the last value counts.
  bool key(string_t& k) override {
    key_ = -1;
    for (std::size_t i = 0; i < KEYS.size(); ++i) {
      if (k == KEYS[i]) key_ = static_cast<int>(i);
    }
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    flat = false;
    return false;
  }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    flat = false;
    return false;
  }

 private:
  Member* Current() {
    // Null outside the outer object and after an unknown key; the value handlers then store
    // nothing.
    return depth_ == 1 && key_ >= 0 ? &members[static_cast<std::size_t>(key_)] : nullptr;
  }
  bool Plain() {
    // A value outside an object: not a record.
    if (depth_ != 1) flat = false;
    return flat;
  }
  bool Set(Member::Kind kind) {
    if (Member* m = Current()) m->kind = kind;
    return Plain();
  }
  int depth_ = 0;
  int key_ = -1;
};

}  // namespace

std::optional<DropRecord> DropHistory::FromText(std::string_view text, std::string* why) {
  auto fail = [why](const char* reason) -> std::optional<DropRecord> {
    if (why) *why = reason;
    return std::nullopt;
  };
  RecordReader reader;
  const bool parsed = nlohmann::json::sax_parse(text, &reader);
  if (!parsed || !reader.flat) return fail("it is not a JSON object of plain values");
  auto& m = reader.members;
  auto text_of = [&m](std::size_t i, std::string* out) {
    if (m[i].kind != Member::Text) return false;
    *out = std::move(m[i].text);
    return true;
  };
  // Takes whole and fractional numbers alike, from 0 to 1e12 inclusive: 250 and 2.5 pass, -1 does
  // not.
  auto amount = [&m](std::size_t i, float* out) {
    if (m[i].kind != Member::Integer && m[i].kind != Member::Number) return false;
    const double d = m[i].number;
    if (!std::isfinite(d) || d < 0.0 || d > 1e12) return false;
    *out = static_cast<float>(d);
    return true;
  };
  DropRecord r;
  std::string source;
  std::string currency;
  if (!text_of(0, &r.time) || !engine::LocalDateTime::ParseIso8601(r.time)) {
    return fail("its time is not a date and time");
  }
  if (!text_of(1, &source)) return fail("it has no source");
  const std::optional<DropSource> s = SourceFromText(source);
  if (!s) return fail("its source is unknown");
  r.source = *s;
  if (!text_of(2, &r.from) || !text_of(4, &r.itemId) || !text_of(5, &r.grade)) {
    return fail("its from, item or grade is not a text");
  }
  // The cast below needs a number inside the enumeration, and Fragment is taken as its highest
  // value; an item type added after it would be refused until this bound is moved.
  if (m[3].kind != Member::Integer || m[3].integer < 0 ||
      m[3].integer > static_cast<long long>(ItemType::Fragment)) {
    return fail("its item kind is unknown");
  }
  r.itemType = static_cast<ItemType>(m[3].integer);
  if (!amount(6, &r.value) || !amount(7, &r.cost)) {
    return fail("its value or cost is not an amount");
  }
  if (!text_of(8, &currency)) return fail("its currency is not a text");
  bool known = false;
  for (std::size_t i = 0; i < kCurrencyTexts.size(); ++i) {
    if (currency == kCurrencyTexts[i]) {
      r.currency = static_cast<DropCurrency>(i);
      known = true;
    }
  }
  if (!known) return fail("its currency is unknown");
  return r;
}

// Stops at the first entry that cannot be read and counts from 1, so a fault in entries[0] is
// reported as history record 1. An empty log passes.
bool DropHistory::CheckStored(const engine::PrefsStore& prefs, std::string* why) {
  const std::vector<std::string>& entries = prefs.Log(LOG);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string reason;
    if (!FromText(entries[i], &reason)) {
      if (why) *why = "history record " + std::to_string(i + 1) + " cannot be read: " + reason;
      return false;
    }
  }
  return true;
}

void DropHistory::Init() {
  // Cleared before the store is looked for, so a repeated Init does not double the records and a
  // context without preferences gives an empty history.
  _records.clear();
  _unreadable = 0;
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) {
    const std::vector<std::string>& entries = prefs->Log(LOG);
    _records.reserve(entries.size());
    for (const std::string& entry : entries) {
      if (std::optional<DropRecord> r = FromText(entry)) {
        _records.push_back(std::move(*r));
      } else {
        ++_unreadable;
      }
    }
  }
  if (_unreadable > 0) {
    engine::LogWarning("history: " + std::to_string(_unreadable) +
                       " records of the save cannot be read; they are kept in the save and left "
                       "out of the history shown");
  }
  ++_generation;
}

void DropHistory::Reset() {
  _records.clear();
  _records.shrink_to_fit();
  _unreadable = 0;
  ++_generation;
}

void DropHistory::Record(DropRecord record) {
  if (record.time.empty()) {
    const engine::Clock* clock = engine::Ctx().clock;
    const engine::LocalDateTime now = clock ? clock->Now() : engine::SystemClock().Now();
    engine::LocalDateTime whole = now;
    whole.millisecond = 0;
    record.time = whole.ToIso8601();
  }
  // The text has to be made before the next line moves the record into memory.
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) prefs->AppendLog(LOG, ToText(record));
  _records.push_back(std::move(record));
}

void DropHistory::RecordItem(DropSource source, std::string_view from, ItemType itemType,
                             std::string_view itemId, std::string_view grade, float cost,
                             DropCurrency currency) {
  DropRecord r;
  r.source = source;
  r.from = std::string(from);
  r.itemType = itemType;
  r.itemId = std::string(itemId);
  r.grade = std::string(grade);
  // A cost that is zero, negative or not finite becomes 0, and the currency then becomes None
  // whatever was passed, so a free item never names a currency.
  r.cost = cost > 0.0f && std::isfinite(cost) ? cost : 0.0f;
  r.currency = r.cost > 0.0f ? currency : DropCurrency::None;
  if (itemType == ItemType::Weapon || itemType == ItemType::Fragment) {
    if (const Weapon* w =
            Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, itemId)) {
      r.value = w->price > 0.0f ? w->price : 0.0f;
      // A grade given by the caller wins; the weapon's rarityCaseId only fills an empty one.
      if (r.grade.empty()) r.grade = w->rarityCaseId;
    }
  } else if (itemType == ItemType::Case) {
    if (const Case* c = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, itemId)) {
      r.value = c->price > 0.0f ? c->price : 0.0f;
    }
  }
  Record(std::move(r));
}

// Looks the entries up in the storage as it is now, so a caller has to ask before it removes them.
// Only weapons and fragments add to the sum, and an id listed twice counts twice: {7, 7} for a
// weapon priced at 5 gives 10.
float DropHistory::ValueOfEntries(const std::vector<int>& storageIds) {
  const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;
  float total = 0.0f;
  for (int id : storageIds) {
    for (const StorageItem& entry : Storage::GetStorage().storageItems) {
      if (entry.storageId != id) continue;
      if (entry.itemType == ItemType::Weapon || entry.itemType == ItemType::Fragment) {
        const Weapon* w = Catalogue::FindWeaponByIdText(weapons, entry.itemId);
        if (w && w->price > 0.0f) total += w->price;
      }
      // The first entry with this storageId settles the id, whether or not it had a price to add.
      break;
    }
  }
  return total;
}
