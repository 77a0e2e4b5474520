// The services of a page in a browser (web build only): links through window.open, reminders as
// Web Notifications where the page may show them (else written to the log), the language of the
// browser, the safe area from the page's safe-area insets, and a GET through the browser's fetch.
#pragma once

#ifdef __EMSCRIPTEN__

#include <functional>
#include <memory>
#include <string_view>

#include "platform/services/http_client.h"
#include "platform/services/notifications.h"
#include "platform/services/system_services.h"

namespace engine {

class WebSystem final : public SystemServices {
 public:
  WebSystem();
  bool OpenURL(std::string_view url) override;
  engine::SystemLanguage SystemLanguage() const override { return language_; }
  RuntimePlatform Platform() const override;
  // The page's safe-area insets mapped onto the canvas as it is fitted into the page.
  Rect SafeArea() const override;

  // The mapping itself: insets and page size in CSS pixels to canvas units.
  static Rect SafeAreaOnCanvas(float left, float top, float right, float bottom, float width,
                               float height);

 private:
  engine::SystemLanguage language_ = engine::SystemLanguage::English;
};

class WebNotifier final : public Notifier {
 public:
  void Show(const ScheduledNotification& n, const NotificationChannel* channel) override;
};

// A GET in flight through the browser's fetch. The answer comes from the page's event loop,
// between frames; dropping the handle first means `done` is never called.
class WebFetch {
 public:
  static std::shared_ptr<WebFetch> Start(std::string_view url, const HttpOptions& options,
                                         std::function<void(HttpResponse)> done);
  ~WebFetch();

  struct Pending {
    std::function<void(HttpResponse)> done;
  };

 private:
  std::shared_ptr<Pending> pending_;
};

}  // namespace engine

#endif
