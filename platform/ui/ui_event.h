// The listener list of a widget event (a button's click, a slider's value change, a text input's
// edits): listeners can be added, removed one by one by id or all at once, and the event invoked.
// Adding or removing listeners while the event is being invoked is safe.
#pragma once

#include <functional>
#include <utility>

#include "platform/core/event.h"

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = typename Event<Args...>::Id;

  Id AddListener(Listener fn) { return event_.Subscribe(std::move(fn)); }
  void RemoveListener(Id id) { event_.Unsubscribe(id); }
  void RemoveAllListeners() { event_.Clear(); }
  void Invoke(Args... args) { event_.Raise(args...); }
  int listenerCount() const { return event_.SubscriberCount(); }

 private:
  Event<Args...> event_;
};

}  // namespace engine
