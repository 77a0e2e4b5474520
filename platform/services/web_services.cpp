// The services of a page in a browser.
#include "platform/services/web_services.h"

#ifdef __EMSCRIPTEN__

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/services/desktop_system.h"
#include "platform/web/page.h"

namespace engine {

// Connects the service interfaces to the browser page through the tc_page_ functions. WebSystem
// reads the language once, at construction, but asks for the platform and the safe area on each
// call. WebFetch shares a small Pending record with the request it starts: FetchDone delivers the
// answer through it, and destroying the handle empties it, so whichever happens first decides
// whether the caller hears back.
WebSystem::WebSystem() {
  char language[64] = {0};
  tc_page_language(language, static_cast<int>(sizeof language));
  // "ru-RU" reads as the locale "ru_RU" would.
  if (auto l = DesktopSystem::LanguageOfLocale(language)) language_ = *l;
}

bool WebSystem::OpenURL(std::string_view url) {
  if (!DesktopSystem::IsOpenableUrl(url)) {
    LogWarning("refused to open \"" + std::string(url) +
               "\": only http, https and mailto links are opened");
    return false;
  }
  // The copy supplies the terminating zero, which a string_view does not promise.
  if (!tc_page_open_url(std::string(url).c_str())) {
    LogWarning("cannot open \"" + std::string(url) + "\": the browser blocked the new window");
    return false;
  }
  return true;
}

RuntimePlatform WebSystem::Platform() const {
  // The page's number is cast unchecked, so it has to follow the values of RuntimePlatform.
  return static_cast<RuntimePlatform>(tc_page_platform());
}

Rect WebSystem::SafeAreaOnCanvas(float left, float top, float right, float bottom, float width,
                                 float height) {
  // Written as a negated comparison so that NaN is caught along with zero and negative sizes,
  // before anything is divided by the scale.
  if (!(width > 0) || !(height > 0)) return Rect{0, 0, kCanvasWidth, kCanvasHeight};
  // The canvas is fitted into the page whole and centred (as the renderer draws it).
  const float scale = std::min(width / kCanvasWidth, height / kCanvasHeight);
  // The empty strips beside the canvas. On a page twice as wide as the canvas and equally high,
  // scale is 1 and x0 is half the canvas width; a left inset narrower than that gives a negative
  // minX, which is clamped to 0.
  const float x0 = (width - kCanvasWidth * scale) * 0.5f;
  const float y0 = (height - kCanvasHeight * scale) * 0.5f;
  // Page pixels, y down, to canvas units, y up; then kept on the canvas.
  const float minX = std::clamp((left - x0) / scale, 0.0f, kCanvasWidth);
  const float maxX = std::clamp((width - right - x0) / scale, 0.0f, kCanvasWidth);
  // The y axis flips here, so the top inset sets maxY and the bottom inset sets minY.
  const float maxY = std::clamp(kCanvasHeight - (top - y0) / scale, 0.0f, kCanvasHeight);
  const float minY =
      std::clamp(kCanvasHeight - (height - bottom - y0) / scale, 0.0f, kCanvasHeight);
  // Insets that leave no area give the whole canvas rather than an empty rectangle.
  if (maxX <= minX || maxY <= minY) return Rect{0, 0, kCanvasWidth, kCanvasHeight};
  return Rect{minX, minY, maxX - minX, maxY - minY};
}

Rect WebSystem::SafeArea() const {
  float a[6] = {0, 0, 0, 0, 0, 0};
  tc_page_safe_area(a);
  return SafeAreaOnCanvas(a[0], a[1], a[2], a[3], a[4], a[5]);
}

void WebNotifier::Show(const ScheduledNotification& n, const NotificationChannel*) {
  if (tc_page_notify(n.title.c_str(), n.text.c_str())) return;
  LogInfo("reminder (the page may not show notifications): " + n.title + ": " + n.text);
}

namespace {

void FetchDone(void* context, int ok, int status, const char* body, int length, const char* error) {
  // The context is the heap-allocated shared_ptr made in Start. It is freed here, so this must run
  // once per request.
  auto* held = static_cast<std::shared_ptr<WebFetch::Pending>*>(context);
  std::shared_ptr<WebFetch::Pending> pending = std::move(*held);
  delete held;
  if (!pending->done) return;
  HttpResponse r;
  r.ok = ok != 0;
  r.status = status;
  r.body.assign(body, static_cast<std::size_t>(std::max(length, 0)));
  r.error = error ? error : "";
  // The callback is moved out before it is called, so it may drop its own WebFetch: the destructor
  // then clears an already empty member, and the local `pending` keeps the record alive.
  auto done = std::move(pending->done);
  pending->done = nullptr;
  done(std::move(r));
}

}  // namespace

std::shared_ptr<WebFetch> WebFetch::Start(std::string_view url, const HttpOptions& options,
                                          std::function<void(HttpResponse)> done) {
  auto fetch = std::make_shared<WebFetch>();
  fetch->pending_ = std::make_shared<Pending>();
  fetch->pending_->done = std::move(done);
  // Keeps the timeout between 1 ms and one hour: 2.5 seconds gives 2500, and 0 gives 1.
  const double ms = std::clamp(options.timeoutSeconds * 1000.0, 1.0, 3.6e6);
  // The cap of 2.0e9 keeps the size within a 32-bit int for the cast below.
  const double maxBytes = std::min(static_cast<double>(options.maxBodyBytes), 2.0e9);
  tc_page_fetch(std::string(url).c_str(), static_cast<int>(ms), static_cast<int>(maxBytes),
                &FetchDone, new std::shared_ptr<Pending>(fetch->pending_));
  return fetch;
}

WebFetch::~WebFetch() {
  // Only silences the callback. The request itself runs on, and FetchDone still frees its share of
  // the record.
  if (pending_) pending_->done = nullptr;
}

}  // namespace engine

#endif
