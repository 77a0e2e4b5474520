// RemoteConfig: values the game reads by key from a document kept outside the build, so that they
// can change without a new build. Fetching brings the latest document in, activating makes the
// fetched values the ones GetValue returns, and subscribers hear when the document changes while
// the game runs. Every completion arrives on the main thread, from the frame loop.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DependencyStatus { Available = 0, UnavailableMissing = 1 };

struct FetchResult {
  bool success = false;
  bool fromCache = false;  // the cached document was young enough; nothing was read
  std::string error;       // why the fetch failed
};

// One update notification: the keys whose values changed (added, changed or removed), or an error
// when the changed document could not be read.
struct ConfigUpdate {
  std::vector<std::string> updatedKeys;
  std::string error;
  bool failed() const { return !error.empty(); }
};

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  // Checks (and where it can, fixes) what the service needs: here, that its source is usable.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  // Brings the document in unless the last successful fetch is younger than `maxCacheAgeSeconds`
  // (0: always fetch anew). A failed fetch keeps the previously fetched values.
  virtual void FetchAsync(double maxCacheAgeSeconds,
                          std::function<void(const FetchResult&)> done) = 0;
  // Makes the fetched values the active ones; `done` learns whether anything new was activated.
  virtual void ActivateAsync(std::function<void(bool activated)> done) = 0;
  // The active value of `key`; empty when there is none.
  virtual std::string GetValue(std::string_view key) const = 0;
  // Update notifications; the returned id unsubscribes.
  virtual int SubscribeUpdates(std::function<void(const ConfigUpdate&)> listener) = 0;
  virtual void UnsubscribeUpdates(int id) = 0;
};

}  // namespace engine
