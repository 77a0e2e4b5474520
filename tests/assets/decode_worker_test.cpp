// Pictures decoded ahead on worker threads: a prefetched picture is the one GetTexture gives
// (same pixels and mip chain as decoding on the spot), failures are logged once when taken, many
// pictures decode side by side, and the mip chain averages each 2 x 2 block down to 1 x 1.
#include "platform/assets/decode_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "asset_fixture.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/picture.h"
#include "platform/core/log.h"

namespace engine {
namespace {

using testing_support::EncodePng;
using testing_support::TempAssetDir;

// A w x h picture whose pixel (x, y) (top row first) is (x, y, x + y, 255).
std::vector<std::uint8_t> Gradient(int w, int h) {
  std::vector<std::uint8_t> p;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      p.insert(p.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                         static_cast<std::uint8_t>(x + y), 255});
    }
  }
  return EncodePng(w, h, p.data());
}

TEST(MipChain, HalvesDownToOnePixelAveragingEachBlock) {
  // 5 x 2, bottom row first: odd widths repeat the last column.
  Picture p(5, 2, {});
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) {
      const auto v = static_cast<std::uint8_t>(10 * x + 100 * y);
      p.pixels.insert(p.pixels.end(), {v, v, v, 255});
    }
  }
  const std::vector<MipLevel> levels = p.MakeMipChain();
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].width, 2);
  EXPECT_EQ(levels[0].height, 1);
  EXPECT_EQ(levels[1].width, 1);
  EXPECT_EQ(levels[1].height, 1);
  // Level 1: (0 + 10 + 100 + 110) / 4 = 55 and (20 + 30 + 120 + 130) / 4 = 75.
  EXPECT_EQ(levels[0].pixels[0], 55);
  EXPECT_EQ(levels[0].pixels[4], 75);
  EXPECT_EQ(levels[0].pixels[3], 255);
  // Level 2 takes both of level 1's pixels (the single row repeats).
  EXPECT_EQ(levels[1].pixels[0], 65);
  EXPECT_TRUE(Picture(1, 1, {1, 2, 3, 4}).MakeMipChain().empty());
  EXPECT_TRUE(Picture().MakeMipChain().empty());
}

TEST(AssetStore, PrefetchedPictureIsTheOneDecodedOnTheSpot) {
  TempAssetDir dir;
  dir.Write("Pictures/A.png", Gradient(64, 32));
  dir.Write("Pictures/B.png", Gradient(64, 32));
  AssetStore ahead(dir.path());
  AssetStore spot(dir.path());
  ahead.PrefetchTexture("Pictures/A");
  for (int i = 0; i < 500 && !ahead.TextureReady("Pictures/A"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(ahead.TextureReady("Pictures/A"));
  EXPECT_FALSE(ahead.TextureReady("Pictures/B")) << "only what was asked for";
  EXPECT_EQ(ahead.PrefetchedTextures(), std::vector<std::string>{"Pictures/A"});

  const auto a = ahead.GetTexture("Pictures/A");
  const auto b = spot.GetTexture("Pictures/A");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->width, 64);
  EXPECT_EQ(a->pixels, b->pixels);
  ASSERT_TRUE(a->mips && b->mips);
  ASSERT_EQ(a->mips->size(), 6u);  // 32x16, 16x8, 8x4, 4x2, 2x1, 1x1
  EXPECT_EQ(a->mips->back().pixels, b->mips->back().pixels);
  EXPECT_EQ(a->name, "Pictures/A");
  EXPECT_TRUE(ahead.PrefetchedTextures().empty()) << "taken into the cache";
  EXPECT_EQ(ahead.GetTexture("Pictures/A"), a) << "decoded once";
  // Asking again for a decoded picture starts nothing.
  ahead.PrefetchTexture("Pictures/A");
  EXPECT_TRUE(ahead.PrefetchedTextures().empty());
  EXPECT_GE(ahead.decodeWorkerCpuSeconds(), 0.0);
}

TEST(AssetStore, PrefetchedFailureIsLoggedOnceWhenTaken) {
  TempAssetDir dir;
  dir.Write("Pictures/Broken.png", "not a picture");
  AssetStore store(dir.path());
  store.PrefetchTexture("Pictures/Broken");
  store.PrefetchTexture("Pictures/Missing");
  store.PrefetchTexture("../outside");  // refused here; GetTexture says why
  LogCapture log;
  EXPECT_EQ(store.GetTexture("Pictures/Broken"), nullptr);
  EXPECT_EQ(store.GetTexture("Pictures/Missing"), nullptr);
  EXPECT_EQ(store.GetTexture("Pictures/Broken"), nullptr);
  EXPECT_TRUE(log.Contains("Pictures/Broken"));
  EXPECT_TRUE(log.Contains("Pictures/Missing"));
  int broken = 0;
  for (const LogCapture::Line& l : log.lines()) {
    broken += l.text.find("Pictures/Broken") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(broken, 1);
}

TEST(DecodeWorker, ManyJobsRunSideBySideAndTakeWaitsForTheRest) {
  std::atomic<int> running{0}, most{0};
  DecodeWorker worker(
      [&](const std::string& path) {
        const int now = ++running;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        --running;
        return DecodeWorker::Result{nullptr, "decoded " + path};
      },
      3);
  for (int i = 0; i < 6; ++i) worker.Start("p" + std::to_string(i));
  worker.Start("p0");  // once per path
  for (int i = 0; i < 6; ++i) {
    const auto r = worker.Take("p" + std::to_string(i));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->error, "decoded p" + std::to_string(i));
  }
  EXPECT_FALSE(worker.Take("p0")) << "a taken path is forgotten";
  EXPECT_FALSE(worker.Has("p1"));
  EXPECT_GE(most.load(), 2) << "jobs ran side by side";
}

// Without workers (the web build has no threads) nothing is decoded until the caller's thread
// decodes the queue, in start order and within its time budget, or Take decodes the one it needs.
TEST(DecodeWorker, WithoutWorkersTheCallerDecodesTheQueueWithinItsBudget) {
  std::vector<std::string> order;
  const std::thread::id caller = std::this_thread::get_id();
  bool elsewhere = false;
  DecodeWorker worker(
      [&](const std::string& path) {
        if (std::this_thread::get_id() != caller) elsewhere = true;
        order.push_back(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return DecodeWorker::Result{nullptr, "decoded " + path};
      },
      -1);
  EXPECT_FALSE(worker.hasWorkers());
  for (const char* p : {"a", "b", "c", "d"}) worker.Start(p);
  EXPECT_TRUE(worker.Done().empty());
  EXPECT_FALSE(worker.Ready("a"));

  EXPECT_EQ(worker.DecodeQueued(0.0), 1) << "one job even when the budget is spent";
  EXPECT_EQ(worker.Done(), std::vector<std::string>{"a"});
  const auto c = worker.Take("c");  // due now: decoded at once, out of turn
  ASSERT_TRUE(c);
  EXPECT_EQ(c->error, "decoded c");
  EXPECT_EQ(worker.DecodeQueued(10.0), 2);
  EXPECT_EQ(worker.Done(), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(worker.DecodeQueued(10.0), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "b", "d"}));
  EXPECT_FALSE(elsewhere);
}

}  // namespace
}  // namespace engine
