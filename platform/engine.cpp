// Building and running one engine instance.
#include "platform/engine.h"

#include <random>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/services/services.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"

namespace engine {

// Builds the parts of one engine, installs them as the current context and drives them frame by
// frame. Construction follows dependency: the scene, clock, random source and assets exist before
// the services that receive pointers to them. Each frame advances the scene and audio in the
// foreground, or only counts the time in the background.
Engine::Engine(const EngineOptions& options) {
  scene_ = std::make_unique<Scene>();
  if (options.now) {
    auto manual = std::make_unique<ManualClock>(*options.now);
    // Keeps a plain pointer before ownership moves to the clock member; it stays null with the
    // system clock, which Frame tests.
    manualClock_ = manual.get();
    clock_ = std::move(manual);
  } else {
    clock_ = std::make_unique<SystemClock>();
  }
  std::uint64_t seed = 0;
  if (options.seed) {
    seed = *options.seed;
  } else {
    std::random_device rd;
    // Joins two draws into one 64-bit seed, the first filling the upper half.
    seed = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  }
  random_ = std::make_unique<SeededRandom>(seed);
  if (options.dataDir.empty()) {
    prefs_ = std::make_unique<MemoryPrefsStore>();
  } else {
    prefs_ = std::make_unique<SqlitePrefsStore>(options.dataDir);
  }
  assets_ = std::make_unique<AssetStore>(options.assetDir.empty() ? AssetStore::DefaultRoot()
                                                                  : options.assetDir);
  input_ = std::make_unique<Input>();
  audio_ = std::make_unique<AudioSystem>();
  ui_ = std::make_unique<UISystem>(*scene_, *input_);
  ServicesEnvironment senv{scene_.get(), clock_.get(), random_.get(), assets_.get()};
  ServicesOptions so;
  so.dataDir = options.dataDir;
  so.remoteConfig = options.remoteConfig;
  so.launcher = options.serviceLauncher;
  services_ = std::make_unique<Services>(senv, std::move(so));

  context_.scene = scene_.get();
  context_.time = &scene_->time;
  context_.clock = clock_.get();
  context_.random = random_.get();
  context_.prefs = prefs_.get();
  context_.assets = assets_.get();
  context_.input = input_.get();
  context_.audio = audio_.get();
  context_.services = services_.get();
  // Installed last, once every pointer in the context is filled in.
  scope_ = std::make_unique<ContextScope>(context_);
}

Engine::~Engine() {
  // Components may write preferences while they are destroyed; commit after them.
  scene_->Clear();
  prefs_->Commit();
  // The context outlasts the clearing of the scene, so handlers run by it can still reach the
  // current scene.
  scope_.reset();
}

void Engine::Frame(float realSeconds) {
  // A manual clock moves on in the background too, although game time stands still there.
  if (manualClock_) manualClock_->Advance(realSeconds);
  if (background_) {
    backgroundSeconds_ += static_cast<double>(realSeconds);
  } else {
    scene_->RunFrame(realSeconds);
    audio_->AdvanceFrame(realSeconds);
  }
  input_->EndFrame();
  // Runs in both states, so preferences written in the background, when the scene's end hooks do
  // not run, are committed as well.
  prefs_->Commit();
}

void Engine::EnterBackground() {
  // A repeated call changes nothing, so the commit and pause happen once per switch.
  if (background_) return;
  background_ = true;
  prefs_->Commit();
  audio_->SetPaused(true);
  LogInfo("app: in the background; progress committed, sound paused, nothing drawn");
}

void Engine::EnterForeground() {
  if (!background_) return;
  background_ = false;
  audio_->SetPaused(false);
  LogInfo("app: back in the foreground");
}

}  // namespace engine
