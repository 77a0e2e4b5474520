// Reading the services' build settings from the asset store.
#include "platform/services/service_settings.h"

#include "platform/assets/asset_store.h"

namespace engine {

ServiceSettings ServiceSettings::Load(const AssetStore& assets, std::string* error) {
  std::optional<ServiceSettings> s = assets.LoadRecord<ServiceSettings>(kAssetPath, error);
  return s ? *s : ServiceSettings{};
}

}  // namespace engine
