// StaticState: the one reset point for state kept in static members. Every class that keeps such
// state registers itself once, from the file that defines its static members: how to put that
// state back as it is when the program starts, and what of it can still hold on to a run that
// has ended (subscribers of its static events, instances it published). A fresh run in the same
// process — each test, for one — calls ResetAll() and starts from nothing left by the last.
// Registering from the defining file keeps the list complete: a class whose statics are linked in
// is a class whose reset is registered, and no lower layer needs to know the classes above it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"

namespace engine {

class StaticState {
 public:
  StaticState() = delete;

  using ResetFn = void (*)();
  // Appends one line per leftover, e.g. "Storage::onUpdateStorage: 2 subscribers".
  using LeftoverFn = void (*)(std::vector<std::string>& leftovers);

  // Registers a holder by name; returns true so that a namespace-scope constant can register at
  // static initialisation. A second registration under the same name replaces the first.
  static bool Register(const char* holder, ResetFn reset, LeftoverFn leftovers = nullptr);

  // Puts every registered holder back to its start, in registration order.
  static void ResetAll();

  // What the registered holders still hold on to: subscribers of static events and live
  // published instances. Empty after ResetAll().
  static std::vector<std::string> Leftovers();

  // The names of the registered holders, in registration order.
  static std::vector<std::string> Holders();

  // Helpers for the leftover functions.
  template <class E>
  static void CountSubscribers(std::vector<std::string>& out, const char* what, const E& event) {
    const int n = event.SubscriberCount();
    if (n == 0) return;
    out.push_back(std::string(what) + ": " + std::to_string(n) +
                  (n == 1 ? " subscriber" : " subscribers"));
  }
  template <class T>
  static void CheckInstance(std::vector<std::string>& out, const char* what, const Ref<T>& ref) {
    if (ref) out.push_back(std::string(what) + ": a live instance");
  }
};

}  // namespace engine
