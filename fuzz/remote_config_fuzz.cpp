// The remote configuration as it arrives: the document of values, the keys a change announces,
// and the promo-code list under "promocodes" with the checks a code passes before anything is
// granted (against the game's own catalogue).
#include <algorithm>
#include <memory>
#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "fuzz/fuzz_support.h"
#include "platform/assets/asset_store.h"
#include "platform/core/context.h"
#include "platform/prefs/record_json.h"
#include "platform/services/local_remote_config.h"
#include "rewards/promocode_json.h"
#include "rewards/promocode_module.h"

namespace {

using Document = engine::LocalRemoteConfig::Document;

// The catalogue of the source tree, loaded once, so "Case" codes are checked against real ids.
void LoadCatalogue() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  static engine::AssetStore assets(TC_SOURCE_ASSET_DIR);
  static engine::Context context;
  context.assets = &assets;
  static engine::ContextScope scope(context);
  DataBaseHandler::Init();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog quiet;
  LoadCatalogue();
  Document document;
  std::string error;
  if (!engine::LocalRemoteConfig::ParseDocument(fuzz::Text(data, size), &document, &error)) {
    TC_FUZZ_CHECK(!error.empty());
    return 0;
  }
  // Against no document every key is news; against itself none is.
  const auto changed = engine::LocalRemoteConfig::ChangedKeys(Document{}, document);
  TC_FUZZ_CHECK(std::is_sorted(changed.begin(), changed.end()));
  TC_FUZZ_CHECK(changed.size() == document.size());
  TC_FUZZ_CHECK(engine::LocalRemoteConfig::ChangedKeys(document, document).empty());

  const auto it = document.find("promocodes");
  if (it == document.end()) return 0;
  const auto list = engine::FromRecordJson<PromocodeJson>(it->second, &error);
  if (!list) return 0;
  for (const Promocode& code : list->promocodes) {
    std::string why;
    if (!PromocodeModule::Validate(code, &why)) {
      TC_FUZZ_CHECK(!why.empty());
      continue;
    }
    if (code.type == PromocodeModule::COINS) {
      TC_FUZZ_CHECK(code.count > 0 && code.count <= PromocodeModule::MAX_COINS);
    }
    if (code.type == PromocodeModule::CASE || code.type == PromocodeModule::GIFT) {
      TC_FUZZ_CHECK(code.count > 0 && code.count <= PromocodeModule::MAX_ENTRIES);
    }
    if (code.type == PromocodeModule::CASE) {
      TC_FUZZ_CHECK(Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, code.value));
    }
  }
  return 0;
}
