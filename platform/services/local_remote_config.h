// LocalRemoteConfig: the remote configuration read from a JSON document of string values in a
// file or behind an http:// URL. An http request runs on a worker thread (one at a time), a file is
// read from the frame loop on the next frame; every completion is delivered from the frame loop.
// While someone listens for updates the source is watched: a file's modification time and size are
// checked each second (an http source is fetched again every httpPollSeconds), and a changed
// document is fetched and announced with the keys whose values changed, or with an error when it
// cannot be read.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/event.h"
#include "platform/services/remote_config.h"

namespace engine {

class ServiceLoop;

class LocalRemoteConfig final : public RemoteConfig {
 public:
  using Document = std::map<std::string, std::string, std::less<>>;

  struct Options {
    std::string source;             // a file path or an http:// URL; empty: nothing to fetch
    double pollSeconds = 1.0;       // how often a file source is checked while someone listens
    double httpPollSeconds = 30.0;  // how often an http source is fetched while someone listens
    double timeoutSeconds = 5.0;    // for one http request
  };

  LocalRemoteConfig(ServiceLoop& loop, Options options);
  ~LocalRemoteConfig() override;
  LocalRemoteConfig(const LocalRemoteConfig&) = delete;
  LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void FetchAsync(double maxCacheAgeSeconds, std::function<void(const FetchResult&)> done) override;
  void ActivateAsync(std::function<void(bool activated)> done) override;
  std::string GetValue(std::string_view key) const override;
  int SubscribeUpdates(std::function<void(const ConfigUpdate&)> listener) override;
  void UnsubscribeUpdates(int id) override;

  const std::string& source() const { return options_.source; }
  bool isHttp() const { return http_; }
  // A read is under way.
  bool busy() const { return job_ != nullptr; }
  // Checks the source for a change now instead of at the next poll.
  void PollNow();

  // Reads a document: a JSON object whose members are strings (other values are kept as their
  // JSON text). False with a message for anything else.
  static bool ParseDocument(std::string_view text, Document* out, std::string* error);
  // The keys whose values differ between two documents (added, changed or removed), sorted.
  static std::vector<std::string> ChangedKeys(const Document& before, const Document& after);

 private:
  // What identifies one state of a file source without reading it.
  struct Signature {
    bool exists = false;
    std::filesystem::file_time_type modified{};
    std::uintmax_t size = 0;
    bool operator==(const Signature&) const = default;
  };
  enum class JobKind { Fetch, Poll };
  struct Job {
    JobKind kind = JobKind::Fetch;
    std::thread thread;
    std::atomic<bool> done{false};
    // Written by the worker before `done`.
    bool ok = false;
    Document document;
    std::string error;
    std::optional<Signature> signature;
    std::shared_ptr<void> webFetch;  // web build: the browser's fetch in flight
  };

  Signature StatSource() const;
  double PollInterval() const;
  void StartJob(JobKind kind);
  void Tick();
  void FinishJob();
  void Notify(const ConfigUpdate& update);
  void RunWorker(Job& job) const;

  ServiceLoop& loop_;
  Options options_;
  bool http_ = false;
  int ticker_ = 0;

  Document fetched_;
  Document active_;
  long long fetchedVersion_ = 0;
  long long activeVersion_ = 0;
  std::optional<double> lastFetchTime_;  // loop time of the last successful fetch
  std::optional<Signature> seen_;        // the file state the fetched document came from
  bool lastPollFailed_ = false;          // http: the last poll failed (its error was announced)
  double nextPoll_ = 0;

  std::unique_ptr<Job> job_;
  std::atomic<bool> stop_{false};
  std::vector<std::function<void(const FetchResult&)>> fetchWaiters_;  // served by the running job
  std::vector<std::function<void(const FetchResult&)>> fetchQueued_;   // need a new fetch
  Event<const ConfigUpdate&> updates_;
};

}  // namespace engine
