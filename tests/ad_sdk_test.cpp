/*
 * Checks the simulated ad SDK on its own, with time fed in by hand so that a latency or a closing
 * moment can be hit exactly. A test builds a Harness, gets ads from its sdk, sets their handlers,
 * calls Load or Show, and then moves the clock with PumpAt. Full-screen and pause state change
 * inside the call, while handlers run in a later pump. The harness's trace collects what the SDK
 * reports as text, and the last test pins its exact wording. Times passed to one harness rise from
 * call to call.
 */
#include "platform/ad_sdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hangar::ads {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// An Sdk whose trace is collected, driven by explicit real-time pumps.
struct Harness {
  explicit Harness(Settings settings = {}, std::uint32_t seed = 7)
      : sdk(settings, seed, [this](const std::string& what) { trace.push_back(what); }) {}
  // The callback given to sdk holds this harness's address, so a copy's SDK would write into the
  // original's trace.
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  void PumpAt(double realNow) { sdk.Pump(realNow); }

  // Declared before sdk, so it is constructed first and destroyed last, and the callback has a
  // live list for as long as sdk exists.
  std::vector<std::string> trace;
  Sdk sdk;
};

AdRequest GameRequest() { return AdRequest().AddKeyword("game").AddExtra("npa", "1"); }

// A fresh harness's interstitial, loaded by the pump at time 1.
std::shared_ptr<Interstitial> LoadedInterstitial(Harness& h, const std::string& unit) {
  auto ad = h.sdk.CreateInterstitial(unit);
  // The load is asked before any pump and must be due by time 1. Callers therefore start with the
  // clock at 1, and a show made right away counts its seconds from there. They must keep the
  // returned pointer, because an ad whose last owner is gone gets no results.
  ad->Load(GameRequest());
  h.PumpAt(1);
  EXPECT_TRUE(ad->IsLoaded());
  return ad;
}

// With a latency of 0.5, a load asked at 1.0 is due at 1.5: 1.49 is too early and exactly 1.5 is
// enough. The values 0.5, 1.0 and 1.5 are exact in binary, so the boundary does not hang on
// rounding.
TEST(AdSdkLoad, ResultComesOnlyOnAPumpAtOrAfterTheLatency) {
  Harness h({.latency = 0.5});
  auto ad = h.sdk.CreateInterstitial("unit-a");
  int loaded = 0;
  ad->onLoaded = [&] { ++loaded; };

  h.PumpAt(1.0);
  ad->Load(GameRequest());
  EXPECT_EQ(loaded, 0) << "a result is never delivered inside Load";
  h.PumpAt(1.49);
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(ad->IsLoaded());
  h.PumpAt(1.5);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(ad->IsLoaded());
  h.PumpAt(2.0);
  EXPECT_EQ(loaded, 1);
}

// The init handler runs inside the pump at 0.1 and asks for a load that is due at that same
// moment. A pump must leave work queued while it runs for the next call, so the result comes at
// 0.2.
TEST(AdSdkLoad, ZeroLatencyLoadFromACallbackWaitsForTheNextPump) {
  Harness h({.latency = 0});
  auto ad = h.sdk.CreateBanner("unit-b", BannerSize::AdaptiveFullWidth, BannerPosition::Top);
  int loaded = 0;
  ad->onLoaded = [&] { ++loaded; };
  h.sdk.Initialize([&] { ad->Load(GameRequest()); });

  h.PumpAt(0.1);
  EXPECT_EQ(loaded, 0);
  h.PumpAt(0.2);
  EXPECT_EQ(loaded, 1);
}

TEST(AdSdkLoad, OfflineEveryKindFailsWithTheMessageAndLoadsOnceOnlineAgain) {
  Harness h;
  const std::vector<std::shared_ptr<Ad>> ads = {
      h.sdk.CreateBanner("b", BannerSize::AdaptiveFullWidth, BannerPosition::Top),
      h.sdk.CreateInterstitial("i"), h.sdk.CreateRewarded("r")};
  std::vector<std::string> failures;
  for (const auto& ad : ads) {
    ad->onFailedToLoad = [&](const std::string& message) { failures.push_back(message); };
  }

  h.sdk.SetOnline(false);
  for (const auto& ad : ads) ad->Load(GameRequest());
  h.PumpAt(1);
  EXPECT_THAT(failures, ElementsAre("No internet connection", "No internet connection",
                                    "No internet connection"));

  h.sdk.SetOnline(true);
  for (const auto& ad : ads) ad->Load(GameRequest());
  h.PumpAt(2);
  EXPECT_EQ(failures.size(), 3u);
  for (const auto& ad : ads) EXPECT_TRUE(ad->IsLoaded()) << ad->unitId();
}

// Latency 0 makes each reload due at once, yet one pump delivers one failure, so the count equals
// the pump number. A pump that also took freshly queued work would reach 100 in the first round.
TEST(AdSdkLoad, FailureHandlerThatReloadsAtOnceOnlyQueues) {
  Harness h({.fillRate = 0, .latency = 0});
  auto ad = h.sdk.CreateInterstitial("unit-a");
  int failures = 0;
  ad->onFailedToLoad = [&](const std::string&) {
    ++failures;
    if (failures < 100) ad->Load(GameRequest());  // bounded, so a fault shows as a count
  };

  ad->Load(GameRequest());
  for (int pump = 1; pump <= 3; ++pump) {
    h.PumpAt(pump);
    EXPECT_EQ(failures, pump);
  }
}

// Order follows due times, not the order of the calls: the load is due at 1.5, the show made after
// the pump at 1.2 is due at 1.2, and the pump at 2 delivers both. Call order would put "loaded"
// first.
TEST(AdSdkLoad, CallbacksDueByOnePumpComeInTimeOrder) {
  Harness h({.latency = 0.5, .fullScreenSeconds = 0});
  auto shown = LoadedInterstitial(h, "shown");
  auto loading = h.sdk.CreateRewarded("loading");
  std::vector<std::string> events;
  shown->onOpening = [&] { events.push_back("opening"); };
  loading->onLoaded = [&] { events.push_back("loaded"); };

  loading->Load(GameRequest());  // asked at 1, due at 1.5
  h.PumpAt(1.2);
  shown->Show();  // asked later, due at once
  h.PumpAt(2);
  EXPECT_THAT(events, ElementsAre("opening", "loaded"));
}

// Fill results of `count` loads, one per interstitial, in request order.
std::vector<bool> FillResults(std::uint32_t seed, double fillRate, int count) {
  Harness h({.fillRate = fillRate}, seed);
  std::vector<std::shared_ptr<Interstitial>> ads;
  for (int i = 0; i < count; ++i) {
    ads.push_back(h.sdk.CreateInterstitial("unit-" + std::to_string(i)));
    ads.back()->Load(GameRequest());
  }
  h.PumpAt(1);
  std::vector<bool> filled;
  for (const auto& ad : ads) filled.push_back(ad->IsLoaded());
  return filled;
}

// Thirty-two loads at rate 0.5 make a chance match between seeds 11 and 12 very unlikely, and
// fixed seeds give the same outcome on each run. The two Contains checks rule out a constant
// result, which would pass the equality check.
TEST(AdSdkFill, TheSeedDecidesTheSequence) {
  const auto first = FillResults(11, 0.5, 32);
  EXPECT_EQ(FillResults(11, 0.5, 32), first);
  EXPECT_NE(FillResults(12, 0.5, 32), first);
  EXPECT_THAT(first, Contains(true));
  EXPECT_THAT(first, Contains(false));
}

// Both ends of the range must be exact: a single wrong draw among the 50 loads breaks the count.
TEST(AdSdkFill, RateZeroNeverFillsAndRateOneAlwaysFills) {
  struct Case {
    double fillRate;
    bool filled;
  };
  for (const Case c : {Case{0.0, false}, Case{1.0, true}}) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      const auto results = FillResults(seed, c.fillRate, 50);
      EXPECT_EQ(std::count(results.begin(), results.end(), c.filled), 50)
          << "fill rate " << c.fillRate << ", seed " << seed;
    }
  }
}

TEST(AdSdkFill, AnUnfilledLoadReportsNoFill) {
  Harness h({.fillRate = 0});
  auto ad = h.sdk.CreateRewarded("unit-r");
  std::string message;
  ad->onFailedToLoad = [&](const std::string& m) { message = m; };
  ad->Load(GameRequest());
  h.PumpAt(1);
  EXPECT_EQ(message, "No fill");
  EXPECT_THAT(h.trace, Contains("rewarded failed No fill"));
}

// Covers two ways an ad goes away with a load pending: destroyed while the test still holds it,
// and dropped by its last owner. The queued result must notice either one at delivery time, so
// neither the handler nor a trace line follows.
TEST(AdSdkLifetime, DestroyedOrReleasedAdsGetNoResults) {
  Harness h;
  auto destroyed = h.sdk.CreateInterstitial("destroyed");
  auto released = h.sdk.CreateBanner("released", BannerSize::AdaptiveFullWidth, BannerPosition::Top);
  bool called = false;
  destroyed->onLoaded = [&] { called = true; };
  destroyed->Load(GameRequest());
  released->Load(GameRequest());

  destroyed->Destroy();
  released.reset();
  h.PumpAt(1);

  EXPECT_FALSE(called);
  EXPECT_FALSE(destroyed->IsLoaded());
  EXPECT_FALSE(h.sdk.BannerShowing());
  EXPECT_THAT(h.trace, Not(Contains("interstitial loaded")));
  EXPECT_THAT(h.trace, Not(Contains("banner loaded")));
}

// The closed event is already queued when the opening handler destroys the ad, so the check for a
// destroyed ad has to be made per event, not once per pump.
TEST(AdSdkLifetime, AnAdDestroyedByOneCallbackMissesTheNextInTheSamePump) {
  Harness h({.fullScreenSeconds = 0});
  auto ad = LoadedInterstitial(h, "unit-a");
  bool closed = false;
  ad->onOpening = [&] { ad->Destroy(); };
  ad->onClosed = [&] { closed = true; };

  ad->Show();
  h.sdk.CloseFullScreen();  // opening and closing now both wait for the same pump
  h.PumpAt(2);
  EXPECT_FALSE(closed);
}

TEST(AdSdkLifetime, HandlerMayUnregisterEveryHandlerWhileItRuns) {
  Harness h({.fillRate = 0});
  auto ad = h.sdk.CreateInterstitial("unit-a");
  // A raw pointer, because a shared_ptr captured in the ad's own handler would make the ad keep
  // itself alive.
  Interstitial* raw = ad.get();
  std::string seen;
  const std::string prefix(64, '>');  // captured by value, so the handler owns heap storage
  ad->onFailedToLoad = [raw, prefix, &seen](const std::string& message) {
    raw->onLoaded = nullptr;
    // Assigning null destroys the stored function together with its captures, so the read of
    // prefix below is valid only if the SDK runs a copy or a moved-out function.
    raw->onFailedToLoad = nullptr;
    raw->onOpening = nullptr;
    raw->onClosed = nullptr;
    raw->onLeftApplication = nullptr;
    seen = prefix + message;  // uses its captures after unregistering itself
  };
  ad->Load(GameRequest());
  h.PumpAt(1);
  EXPECT_EQ(seen, prefix + "No fill");
  EXPECT_FALSE(ad->onFailedToLoad);
}

TEST(AdSdkFullScreen, ShowPausesTheGameOnlyWhenTheFlagIsSet) {
  for (const bool pauseFlag : {true, false}) {
    SCOPED_TRACE(pauseFlag ? "pause flag set" : "pause flag clear");
    Harness h({.fullScreenSeconds = 3});
    h.sdk.SetPauseWhileFullScreen(pauseFlag);
    auto ad = LoadedInterstitial(h, "unit-a");
    std::vector<std::string> events;
    ad->onOpening = [&] { events.push_back("opening"); };
    ad->onClosed = [&] { events.push_back("closed"); };

    // The show is stamped 1, the time of the last pump, so with 3 seconds it closes itself at 1 +
    // 3 = 4: still showing at 3.99, over at 4.
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "a shown interstitial is spent";
    EXPECT_TRUE(h.sdk.FullScreenShowing());
    EXPECT_EQ(h.sdk.GamePaused(), pauseFlag);
    EXPECT_THAT(events, IsEmpty());

    h.PumpAt(2);
    EXPECT_THAT(events, ElementsAre("opening"));
    h.PumpAt(3.99);
    EXPECT_TRUE(h.sdk.FullScreenShowing());
    EXPECT_EQ(h.sdk.GamePaused(), pauseFlag);

    h.PumpAt(4);
    EXPECT_THAT(events, ElementsAre("opening", "closed"));
    EXPECT_FALSE(h.sdk.FullScreenShowing());
    EXPECT_FALSE(h.sdk.GamePaused());
  }
}

TEST(AdSdkFullScreen, WithoutAutoCloseOnlyTheCloseButtonEndsIt) {
  Harness h({.fullScreenSeconds = 3});
  h.sdk.SetFullScreenSeconds(0);  // as the window does
  h.sdk.SetPauseWhileFullScreen(true);
  auto ad = LoadedInterstitial(h, "unit-a");
  bool closed = false;
  ad->onClosed = [&] { closed = true; };

  ad->Show();
  h.PumpAt(100);
  EXPECT_TRUE(h.sdk.GamePaused());

  h.sdk.CloseFullScreen();
  EXPECT_FALSE(h.sdk.FullScreenShowing());
  EXPECT_FALSE(h.sdk.GamePaused());
  EXPECT_FALSE(closed) << "callbacks wait for the next pump";
  h.PumpAt(100.1);
  EXPECT_TRUE(closed);
}

TEST(AdSdkFullScreen, InterstitialShowThatCannotBeServedOnlyTraces) {
  Harness h({.fullScreenSeconds = 0});
  auto unloaded = h.sdk.CreateInterstitial("unloaded");
  auto first = h.sdk.CreateInterstitial("first");
  auto second = h.sdk.CreateInterstitial("second");
  first->Load(GameRequest());
  second->Load(GameRequest());
  h.PumpAt(1);
  bool opened = false;
  unloaded->onOpening = [&] { opened = true; };
  second->onOpening = [&] { opened = true; };

  unloaded->Show();
  EXPECT_FALSE(h.sdk.FullScreenShowing());
  first->Show();
  second->Show();
  h.PumpAt(2);

  EXPECT_FALSE(opened);
  EXPECT_TRUE(second->IsLoaded()) << "a refused show does not spend the ad";
  EXPECT_THAT(h.trace, Contains("interstitial show failed Ad not loaded"));
  EXPECT_THAT(h.trace, Contains("interstitial show failed Another ad is showing"));
}

// Each show is stamped 1. The ad that closes itself ends at 4 after the full 3 seconds and earns;
// the button at 3 comes after 2 of 3 seconds and does not; with a setting of 0 no watching time is
// required, so the button at 1.5 earns.
TEST(AdSdkRewarded, EarnsTheRewardBeforeClosingOnlyWhenWatchedLongEnough) {
  struct Case {
    const char* name;
    double fullScreenSeconds;
    double closeButtonAfter;  // seconds after the show; < 0: the ad closes itself
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"closes itself", 3, -1, {"opening", "reward", "closed"}},
      {"closed early", 3, 2, {"opening", "closed"}},
      {"no auto close, any close earns", 0, 0.5, {"opening", "reward", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h({.fullScreenSeconds = c.fullScreenSeconds});
    auto ad = h.sdk.CreateRewarded("unit-r");
    std::vector<std::string> events;
    ad->onOpening = [&] { events.push_back("opening"); };
    ad->onUserEarnedReward = [&] { events.push_back("reward"); };
    ad->onClosed = [&] { events.push_back("closed"); };
    ad->Load(GameRequest());
    h.PumpAt(1);

    ad->Show();
    h.PumpAt(1.25);
    if (c.closeButtonAfter >= 0) {
      // The clock has to move before the close, because the SDK knows the time only from its
      // pumps: 1 + 2 = 3 gives 2 seconds watched.
      h.PumpAt(1 + c.closeButtonAfter);
      h.sdk.CloseFullScreen();
    }
    h.PumpAt(10);
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(h.sdk.FullScreenShowing());
  }
}

TEST(AdSdkRewarded, ShowWhenNotLoadedFailsToShowOnTheNextPump) {
  Harness h;
  auto ad = h.sdk.CreateRewarded("unit-r");
  std::string message;
  ad->onFailedToShow = [&](const std::string& m) { message = m; };

  ad->Show();
  EXPECT_EQ(message, "");
  EXPECT_FALSE(h.sdk.FullScreenShowing());
  h.PumpAt(0.1);
  EXPECT_EQ(message, "Ad not loaded");
}

// Nothing has been pumped when Initialize is called, so the latency runs from 0: not done at 0.25,
// done exactly once by 0.75.
TEST(AdSdkInit, InitializeCompletesOnALaterPumpAfterTheLatency) {
  Harness h({.latency = 0.5});
  int completed = 0;
  h.sdk.Initialize([&] { ++completed; });
  EXPECT_EQ(completed, 0);
  h.PumpAt(0.25);
  EXPECT_EQ(completed, 0);
  h.PumpAt(0.5);
  h.PumpAt(0.75);
  EXPECT_EQ(completed, 1);
  EXPECT_THAT(h.trace, ElementsAre("init", "init complete"));
}

TEST(AdSdkBanner, ShowsOnlyWhileLoadedVisibleAndNotDestroyed) {
  Harness h;
  auto banner = h.sdk.CreateBanner("unit-b", BannerSize::AdaptiveFullWidth, BannerPosition::Top);
  EXPECT_TRUE(banner->visible()) << "a new banner shows as soon as it is loaded";
  banner->Load(GameRequest());
  EXPECT_FALSE(h.sdk.BannerShowing());
  h.PumpAt(1);
  EXPECT_TRUE(h.sdk.BannerShowing());
  banner->Hide();
  EXPECT_FALSE(h.sdk.BannerShowing());
  banner->Show();
  EXPECT_TRUE(h.sdk.BannerShowing());
  banner->Destroy();
  EXPECT_FALSE(h.sdk.BannerShowing());
  banner->Show();
  EXPECT_FALSE(h.sdk.BannerShowing());
}

TEST(AdSdkTrace, ASessionReadsAsOneStableLinePerEvent) {
  Harness h({.fullScreenSeconds = 3});
  auto banner = h.sdk.CreateBanner("ban", BannerSize::AdaptiveFullWidth, BannerPosition::Top);
  auto interstitial = h.sdk.CreateInterstitial("int");
  auto rewarded = h.sdk.CreateRewarded("rew");

  h.sdk.Initialize(nullptr);
  banner->Load(AdRequest().AddKeyword("game"));
  interstitial->Load(GameRequest());
  // Connectivity counts when Load is called, not when the result is due: the two loads above
  // succeed in the pump at 1 although the SDK is offline by then, and the one below fails.
  h.sdk.SetOnline(false);
  rewarded->Load(AdRequest());
  h.PumpAt(1);
  banner->Hide();
  interstitial->Show();
  h.PumpAt(4);
  interstitial->Destroy();

  EXPECT_THAT(h.trace, ElementsAre("init", "banner load ban keywords=game",
                                   "interstitial load int keywords=game npa=1", "rewarded load rew",
                                   "init complete", "banner loaded", "interstitial loaded",
                                   "rewarded failed No internet connection", "banner hide",
                                   "interstitial show", "interstitial close",
                                   "interstitial destroy"));
}

}  // namespace
}  // namespace hangar::ads
