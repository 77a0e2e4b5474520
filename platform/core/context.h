// The engine context: the one seam through which game code reaches the engine's services (scene,
// time, clock, random source, preferences, assets, input, audio, outside services). Each run, and
// each test, installs a fresh context; nothing reaches these services through hidden globals.
#pragma once

namespace engine {

class Scene;
class Time;
class Clock;
class Random;
class PrefsStore;
class AssetStore;
class Input;
class AudioSystem;
class Services;

struct Context {
  Scene* scene = nullptr;
  Time* time = nullptr;
  Clock* clock = nullptr;
  Random* random = nullptr;
  PrefsStore* prefs = nullptr;
  AssetStore* assets = nullptr;
  Input* input = nullptr;
  AudioSystem* audio = nullptr;
  Services* services = nullptr;
};

// The installed context. Every member may be null in a unit test that did not install it.
Context& Ctx();

// Installs a context for the lifetime of the scope and restores the previous one after it.
class ContextScope {
 public:
  explicit ContextScope(const Context& c);
  ~ContextScope();
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  Context previous_;
};

}  // namespace engine
