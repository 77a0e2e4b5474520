// A test's own subscription to a static event, dropped when it goes out of scope, so that the
// handler (which usually captures the test's locals) is not left on the event when the test ends.
#pragma once

#include <utility>

namespace testing_support {

template <class E>
class ScopedSubscription {
 public:
  template <class H>
  ScopedSubscription(E& event, H&& handler)
      : event_(event), id_(event.Subscribe(std::forward<H>(handler))) {}
  ~ScopedSubscription() { event_.Unsubscribe(id_); }
  ScopedSubscription(const ScopedSubscription&) = delete;
  ScopedSubscription& operator=(const ScopedSubscription&) = delete;

 private:
  E& event_;
  typename E::Id id_;
};

template <class E, class H>
ScopedSubscription(E&, H&&) -> ScopedSubscription<E>;

}  // namespace testing_support
