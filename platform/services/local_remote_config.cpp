// LocalRemoteConfig: fetch, activate and watch, with the reading done on one worker thread.
#include "platform/services/local_remote_config.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"
#include "platform/services/http_client.h"
#include "platform/services/service_loop.h"
#include "platform/services/web_services.h"

namespace engine {
namespace {

constexpr std::uintmax_t kMaxDocumentBytes = 4u << 20;

bool ReadFile(const std::filesystem::path& path, std::string* text, std::string* error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    *error = "cannot read " + path.string() + ": " + ec.message();
    return false;
  }
  if (size > kMaxDocumentBytes) {
    *error = path.string() + " is too large for a configuration document";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path.string();
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    *error = "cannot read " + path.string();
    return false;
  }
  *text = std::move(buffer).str();
  return true;
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(ServiceLoop& loop, Options options)
    : loop_(loop), options_(std::move(options)), http_(IsHttpUrl(options_.source)) {
  ticker_ = loop_.AddTicker([this] { Tick(); });
}

LocalRemoteConfig::~LocalRemoteConfig() {
  loop_.RemoveTicker(ticker_);
  loop_.CancelOwner(this);
  stop_ = true;
  if (job_ && job_->thread.joinable()) job_->thread.join();
}

bool LocalRemoteConfig::ParseDocument(std::string_view text, Document* out, std::string* error) {
  const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    *error = "the configuration document is not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    *error = std::string("the configuration document must be a JSON object, not ") + j.type_name();
    return false;
  }
  Document doc;
  for (const auto& [key, value] : j.items()) {
    if (value.is_string()) {
      doc[key] = value.get<std::string>();
    } else {
      doc[key] = value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    }
  }
  *out = std::move(doc);
  return true;
}

std::vector<std::string> LocalRemoteConfig::ChangedKeys(const Document& before,
                                                        const Document& after) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : after) {
    auto it = before.find(key);
    if (it == before.end() || it->second != value) keys.push_back(key);
  }
  for (const auto& [key, value] : before) {
    if (!after.contains(key)) keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

LocalRemoteConfig::Signature LocalRemoteConfig::StatSource() const {
  Signature s;
  std::error_code ec;
  const std::filesystem::path path(options_.source);
  if (!std::filesystem::is_regular_file(path, ec)) return s;
  s.modified = std::filesystem::last_write_time(path, ec);
  if (ec) return Signature{};
  s.size = std::filesystem::file_size(path, ec);
  if (ec) return Signature{};
  s.exists = true;
  return s;
}

void LocalRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
  DependencyStatus status = DependencyStatus::Available;
  std::string why;
  if (options_.source.empty()) {
    status = DependencyStatus::UnavailableMissing;
    why = "no source is configured";
  } else if (http_) {
    if (!CheckFetchUrl(options_.source, &why)) status = DependencyStatus::UnavailableMissing;
  } else if (!StatSource().exists) {
    status = DependencyStatus::UnavailableMissing;
    why = options_.source + " does not exist";
  }
  if (status != DependencyStatus::Available) LogWarning("remote config: " + why);
  loop_.Post([done = std::move(done), status] {
    if (done) done(status);
  });
}

void LocalRemoteConfig::FetchAsync(double maxCacheAgeSeconds,
                                   std::function<void(const FetchResult&)> done) {
  if (maxCacheAgeSeconds > 0 && lastFetchTime_ &&
      loop_.now() - *lastFetchTime_ < maxCacheAgeSeconds) {
    loop_.Post([done = std::move(done)] {
      FetchResult r;
      r.success = true;
      r.fromCache = true;
      if (done) done(r);
    });
    return;
  }
  if (options_.source.empty()) {
    loop_.Post([done = std::move(done)] {
      FetchResult r;
      r.error = "no remote configuration source is configured";
      if (done) done(r);
    });
    return;
  }
  if (job_ && job_->kind == JobKind::Fetch) {
    fetchWaiters_.push_back(std::move(done));
  } else if (job_) {
    fetchQueued_.push_back(std::move(done));
  } else {
    fetchWaiters_.push_back(std::move(done));
    StartJob(JobKind::Fetch);
  }
}

void LocalRemoteConfig::ActivateAsync(std::function<void(bool activated)> done) {
  loop_.Post(
      [this, done = std::move(done)] {
        const bool activated = fetchedVersion_ > activeVersion_;
        if (activated) {
          active_ = fetched_;
          activeVersion_ = fetchedVersion_;
        }
        if (done) done(activated);
      },
      this);
}

std::string LocalRemoteConfig::GetValue(std::string_view key) const {
  auto it = active_.find(key);
  return it == active_.end() ? std::string() : it->second;
}

int LocalRemoteConfig::SubscribeUpdates(std::function<void(const ConfigUpdate&)> listener) {
  if (!updates_.HasSubscribers()) nextPoll_ = loop_.now() + PollInterval();
  return static_cast<int>(updates_.Subscribe(std::move(listener)));
}

void LocalRemoteConfig::UnsubscribeUpdates(int id) {
  updates_.Unsubscribe(static_cast<Event<const ConfigUpdate&>::Id>(id));
}

double LocalRemoteConfig::PollInterval() const {
  return http_ ? options_.httpPollSeconds : options_.pollSeconds;
}

void LocalRemoteConfig::PollNow() {
  if (job_ || options_.source.empty()) return;
  if (!http_) {
    // Only a file whose state differs from the one last read needs reading.
    if (seen_ && *seen_ == StatSource()) return;
  }
  StartJob(JobKind::Poll);
}

void LocalRemoteConfig::StartJob(JobKind kind) {
  job_ = std::make_unique<Job>();
  job_->kind = kind;
  Job* job = job_.get();
  if (!http_) {
    // A local file is read from the frame loop on the next frame: quick, and the frame on which
    // it completes does not depend on thread timing, so fixed-step runs replay exactly.
    loop_.Post(
        [this, job] {
          RunWorker(*job);
          job->done.store(true, std::memory_order_release);
          FinishJob();
        },
        this);
    return;
  }
#ifdef __EMSCRIPTEN__
  // The browser fetches; the answer arrives between frames, so no worker thread is needed (the
  // web build has none).
  HttpOptions o;
  o.timeoutSeconds = options_.timeoutSeconds;
  job_->webFetch = WebFetch::Start(options_.source, o, [this, job](HttpResponse r) {
    if (!r.ok) {
      job->error = "cannot fetch " + options_.source + ": " + r.error;
    } else if (std::string parseError; !ParseDocument(r.body, &job->document, &parseError)) {
      job->error = options_.source + ": " + parseError;
    } else {
      job->ok = true;
    }
    job->done.store(true, std::memory_order_release);
  });
#else
  job_->thread = std::thread([this, job] {
    RunWorker(*job);
    job->done.store(true, std::memory_order_release);
  });
#endif
}

void LocalRemoteConfig::RunWorker(Job& job) const {
  std::string text;
#ifdef __EMSCRIPTEN__
  // The web build never fetches here: the browser's fetch answers between frames (StartJob).
  if (http_) {
    job.error = "cannot fetch " + options_.source + ": not from the frame loop";
    return;
  }
  {
#else
  if (http_) {
    HttpOptions o;
    o.timeoutSeconds = options_.timeoutSeconds;
    o.stop = &stop_;
    HttpResponse r = HttpGet(options_.source, o);
    if (!r.ok) {
      job.error = "cannot fetch " + options_.source + ": " + r.error;
      return;
    }
    text = std::move(r.body);
  } else {
#endif
    // The state is taken before reading: a change made while reading shows at the next poll.
    job.signature = StatSource();
    if (!ReadFile(options_.source, &text, &job.error)) return;
  }
  std::string parseError;
  if (!ParseDocument(text, &job.document, &parseError)) {
    job.error = options_.source + ": " + parseError;
    return;
  }
  job.ok = true;
}

void LocalRemoteConfig::Tick() {
  if (job_ && job_->done.load(std::memory_order_acquire)) FinishJob();
  if (!job_ && updates_.HasSubscribers() && loop_.now() >= nextPoll_) {
    nextPoll_ = loop_.now() + PollInterval();
    PollNow();
  }
}

void LocalRemoteConfig::FinishJob() {
  std::unique_ptr<Job> job = std::move(job_);
  if (job->thread.joinable()) job->thread.join();
  if (job->kind == JobKind::Fetch) {
    FetchResult result;
    result.success = job->ok;
    result.error = job->error;
    if (job->ok) {
      fetched_ = std::move(job->document);
      ++fetchedVersion_;
      lastFetchTime_ = loop_.now();
      if (job->signature) seen_ = job->signature;
      lastPollFailed_ = false;
    } else {
      LogWarning("remote config: " + job->error);
      if (job->signature) seen_ = job->signature;
    }
    std::vector<std::function<void(const FetchResult&)>> waiters;
    waiters.swap(fetchWaiters_);
    for (auto& done : waiters) {
      if (done) done(result);
    }
  } else {
    if (job->signature) seen_ = job->signature;
    if (!job->ok) {
      // A file announces each unreadable state once; an http source once per run of failures.
      if (!http_ || !lastPollFailed_) {
        ConfigUpdate update;
        update.error = job->error;
        Notify(update);
      }
      lastPollFailed_ = true;
    } else {
      lastPollFailed_ = false;
      ConfigUpdate update;
      update.updatedKeys = ChangedKeys(fetched_, job->document);
      if (!update.updatedKeys.empty()) {
        fetched_ = std::move(job->document);
        ++fetchedVersion_;
        lastFetchTime_ = loop_.now();
        Notify(update);
      }
    }
  }
  if (!job_ && !fetchQueued_.empty()) {
    fetchWaiters_ = std::move(fetchQueued_);
    fetchQueued_.clear();
    StartJob(JobKind::Fetch);
  }
}

void LocalRemoteConfig::Notify(const ConfigUpdate& update) {
  updates_.Raise(update);
}

}  // namespace engine
