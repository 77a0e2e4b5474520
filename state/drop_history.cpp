// DropHistory: the records in memory and in the save's append-only log, and their text form.
#include "state/drop_history.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "state/storage.h"

std::vector<DropRecord> DropHistory::_records;
std::size_t DropHistory::_unreadable = 0;
engine::Event<const DropRecord&> DropHistory::onRecorded;
unsigned DropHistory::_generation = 0;

namespace {

constexpr std::array<const char*, kDropSourceCount> kSourceTexts = {
    "case",    "fragment_case", "box",   "gift",   "fragments", "craft",
    "upgrade", "market",        "promo", "advert", "present",   "daily"};
constexpr std::array<const char*, 4> kCurrencyTexts = {"", "gold", "coins", "entries"};

void HistoryLeftovers(std::vector<std::string>& out) {
  engine::StaticState::CountSubscribers(out, "DropHistory::onRecorded", DropHistory::onRecorded);
}
const bool kRegistered =
    engine::StaticState::Register("DropHistory", &DropHistory::Reset, &HistoryLeftovers);

// A number a record may hold: finite, not negative, within what a price can be.
bool PlainAmount(const nlohmann::json& j, float* out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || d < 0.0 || d > 1e12) return false;
  *out = static_cast<float>(d);
  return true;
}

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

std::optional<DropRecord> DropHistory::FromText(std::string_view text, std::string* why) {
  auto fail = [why](const char* reason) -> std::optional<DropRecord> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("it is not a JSON object");
  auto text_of = [&j](const char* key, std::string* out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    *out = it->get<std::string>();
    return true;
  };
  DropRecord r;
  std::string source;
  std::string currency;
  if (!text_of("time", &r.time) || !engine::LocalDateTime::ParseIso8601(r.time)) {
    return fail("its time is not a date and time");
  }
  if (!text_of("source", &source)) return fail("it has no source");
  const std::optional<DropSource> s = SourceFromText(source);
  if (!s) return fail("its source is unknown");
  r.source = *s;
  if (!text_of("from", &r.from) || !text_of("item", &r.itemId) || !text_of("grade", &r.grade)) {
    return fail("its from, item or grade is not a text");
  }
  auto kind = j.find("kind");
  if (kind == j.end() || !kind->is_number_integer() || kind->get<long long>() < 0 ||
      kind->get<long long>() > static_cast<long long>(ItemType::Fragment)) {
    return fail("its item kind is unknown");
  }
  r.itemType = static_cast<ItemType>(kind->get<int>());
  auto value = j.find("value");
  auto cost = j.find("cost");
  if (value == j.end() || cost == j.end() || !PlainAmount(*value, &r.value) ||
      !PlainAmount(*cost, &r.cost)) {
    return fail("its value or cost is not an amount");
  }
  if (!text_of("currency", &currency)) return fail("its currency is not a text");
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
  onRecorded.Clear();
}

void DropHistory::Record(DropRecord record) {
  if (record.time.empty()) {
    const engine::Clock* clock = engine::Ctx().clock;
    const engine::LocalDateTime now = clock ? clock->Now() : engine::SystemClock().Now();
    engine::LocalDateTime whole = now;
    whole.millisecond = 0;
    record.time = whole.ToIso8601();
  }
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) prefs->AppendLog(LOG, ToText(record));
  _records.push_back(std::move(record));
  onRecorded.Raise(_records.back());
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
  r.cost = cost > 0.0f && std::isfinite(cost) ? cost : 0.0f;
  r.currency = r.cost > 0.0f ? currency : DropCurrency::None;
  if (itemType == ItemType::Weapon || itemType == ItemType::Fragment) {
    if (const Weapon* w =
            Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, itemId)) {
      r.value = w->price > 0.0f ? w->price : 0.0f;
      if (r.grade.empty()) r.grade = w->rarityCaseId;
    }
  } else if (itemType == ItemType::Case) {
    if (const Case* c = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, itemId)) {
      r.value = c->price > 0.0f ? c->price : 0.0f;
    }
  }
  Record(std::move(r));
}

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
      break;
    }
  }
  return total;
}
