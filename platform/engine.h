// The engine of one run: owns the scene, the clock, the random source, the preferences store, the
// asset store and the backend-neutral input and audio state, and installs them as the context.
// The program builds one; every test builds a fresh one (in-memory preferences, fixed clock).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

namespace engine {

class ProcessLauncher;

class UISystem;

struct EngineOptions {
  // Where prefs.sqlite and the services' files live; empty keeps preferences in memory only.
  std::filesystem::path dataDir;
  // Where assets are loaded from; empty means the build's asset directory.
  std::filesystem::path assetDir;
  // Fixes where the local clock starts (it then runs on with the frames); the system clock if
  // absent.
  std::optional<LocalDateTime> now;
  // Seeds the random source; a seed drawn from the system if absent.
  std::optional<std::uint64_t> seed;
  // The remote configuration's source (file path or http:// URL); empty: the build settings'
  // source, else the shipped default configuration.
  std::string remoteConfig;
  // Starts the browser and desktop notifications; null runs the real programs.
  std::shared_ptr<ProcessLauncher> serviceLauncher;
};

class Engine {
 public:
  explicit Engine(const EngineOptions& options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Scene& scene() { return *scene_; }
  Clock& clock() { return *clock_; }
  // Null unless the clock was fixed with EngineOptions::now.
  ManualClock* manualClock() { return manualClock_; }
  Random& random() { return *random_; }
  PrefsStore& prefs() { return *prefs_; }
  AssetStore& assets() { return *assets_; }
  Input& input() { return *input_; }
  AudioSystem& audio() { return *audio_; }
  // The UI layer of the scene: pointer delivery, layout, triggers, hit-testing.
  UISystem& ui() { return *ui_; }
  Services& services() { return *services_; }
  const Context& context() const { return context_; }

  // Runs one frame of `realSeconds`: the scene's frame, the fixed clock moving on with it, the
  // preferences commit at its end. In the background only the clock moves on (and the commit
  // runs): no component, routine, tween or service callback runs and no sound plays, so a spin or
  // an advert countdown stays where it was while the wall clock (the timed gift, the daily
  // reward) keeps going.
  void Frame(float realSeconds);

  // The app leaves the screen (a phone's home screen, a minimised or hidden window): the
  // preferences are committed at once and the mixer is paused. Backends draw nothing meanwhile.
  void EnterBackground();
  // Back on the screen: the mixer plays on and frames run the scene again, where it was.
  void EnterForeground();
  bool inBackground() const { return background_; }
  // The real seconds of the frames run in the background so far.
  double backgroundSeconds() const { return backgroundSeconds_; }

 private:
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Clock> clock_;
  ManualClock* manualClock_ = nullptr;
  std::unique_ptr<Random> random_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<UISystem> ui_;        // after scene_ and input_, which it uses
  std::unique_ptr<Services> services_;  // after ui_: destroyed before the scene it draws into
  Context context_;
  std::unique_ptr<ContextScope> scope_;
  bool background_ = false;
  double backgroundSeconds_ = 0.0;
};

}  // namespace engine
