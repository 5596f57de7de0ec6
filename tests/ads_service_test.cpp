// The advertising service on the simulated SDK, driven through engine frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ad_sdk.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "session/game_classes.h"
#include "shell/ads_calling_script.h"
#include "shell/mob_ads_network.h"
#include "support/event_log.h"
#include "support/game_content.h"
#include "support/game_road.h"

namespace hangar {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr double kFrame = 1.0 / 60;
using expected::kSplash;

// A world with a fresh preference store, the real scene content and a
// simulated SDK whose settings each test picks; every event is recorded.
class AdsWorld {
  // Declared first so that the world, which uses them, goes first.
  TempProfile profile_;
  ads::Sdk sdk_;

 public:
  // Every load succeeds half a second after it is asked for, and a full-screen ad closes itself
  // after three seconds. The run times in the tests below are chosen around these two numbers.
  static constexpr ads::Settings kAlwaysFills{.fillRate = 1, .latency = 0.5, .fullScreenSeconds = 3};

  // The SDK's callback reaches `world` through `this`, though `world` is constructed after sdk_.
  // That works as long as the callback runs only after construction, so anything that may emit an
  // event belongs in the body, not in the initialisers.
  explicit AdsWorld(ads::Settings settings = kAlwaysFills, bool online = true)
      : sdk_(settings, 3, [this](const std::string& what) { world.Emit(EventKind::Ad, what); }) {
    sdk_.SetOnline(online);
    RegisterGameClasses(world.registry());
    world.SetPrefs(&profile_.prefs());
    world.SetAds(&sdk_);
    world.SetSceneLoader(MakeSceneLoader(GameContent()));
    world.SetEventSink(events.Sink());
  }

  // A service object created outside any scene (its Awake runs at once).
  MobAdsNetwork& AddService(std::vector<std::string> interstitialIds = {"unit-0", "unit-1", "unit-2"}) {
    MobAdsNetwork& service = world.CreateObject("MobAdsNetwork").Add<MobAdsNetwork>();
    service.InterstitialIds = std::move(interstitialIds);
    service.PackageName = "org.example.hangar";
    return service;
  }
  // The 1.5 s cover the initialization (0.5 s) and the first loads (done at about 1 s), so callers
  // start with those loads filled or failed. Preferences that shape the requests must be set
  // before this call.
  MobAdsNetwork& InitializedService() {
    MobAdsNetwork& service = AddService();
    service.InitializeAds();
    RunSeconds(1.5);
    EXPECT_TRUE(service.initialized);
    return service;
  }

  // Counts real time, so it also ends while an ad pauses the game. The half frame taken off
  // absorbs rounding: for 0.1 s the loop stops once 0.0917 s have passed, which is after the sixth
  // frame (0.1), where a sum just short of 0.1 would otherwise cost a seventh.
  void RunSeconds(double seconds) {
    const double end = world.realTime() + seconds - kFrame / 2;
    while (world.realTime() < end) world.Frame(kFrame);
  }
  void SetConsent(int32_t value) { profile_.prefs().SetInt("ConsentSet", value); }
  ads::Sdk& sdk() { return sdk_; }

  std::vector<std::string> Texts(EventKind kind) const { return events.Texts(kind); }
  std::vector<std::string> Ads() const { return Texts(EventKind::Ad); }
  std::vector<std::string> Logs() const { return Texts(EventKind::Log); }
  // The unit identifiers of the loads of one kind of ad, in order.
  std::vector<std::string> LoadedUnits(const std::string& kind) const {
    // From "banner load sim-banner-test keywords=game" the prefix "banner load " takes 12
    // characters and the unit runs to the next space, giving "sim-banner-test". With no further
    // space, substr stops at the end of the text.
    std::vector<std::string> units;
    const std::string prefix = kind + " load ";
    for (const std::string& text : Ads())
      if (text.starts_with(prefix)) units.push_back(text.substr(prefix.size(), text.find(' ', prefix.size()) - prefix.size()));
    return units;
  }

  // Declared before the world, so it is still there while the world, which reports to its sink, is
  // being destroyed.
  EventLog events;
  World world{5};
};

// Counts whole lines equal to `text`, not lines that contain it.
size_t CountOf(const std::vector<std::string>& texts, const std::string& text) {
  return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
}

// ---------------------------------------------------------------- creation

TEST(AdsServiceCreation, ASecondServiceFromAReloadedSplashDestroysItselfAndTheFirstKeepsItsState) {
  AdsWorld w;
  w.world.LoadSceneNow(kSplash);
  MobAdsNetwork* first = MobAdsNetwork::Live(w.world);
  ASSERT_NE(first, nullptr);
  first->InitializeAds();
  w.RunSeconds(1.5);
  ASSERT_TRUE(first->initialized);
  // Taken once the first service's loads are done, so a second service that initialized itself
  // would raise the number.
  const size_t bannerLoads = w.LoadedUnits("banner").size();

  // Loading the same scene again brings in a second service object, while the first one outlives
  // the change of scene. The frames that follow give the newcomer time to go.
  w.world.LoadSceneNow(kSplash);
  w.RunSeconds(0.5);
  EXPECT_EQ(MobAdsNetwork::Live(w.world), first);
  EXPECT_TRUE(first->initialized);
  size_t services = 0;
  for (Object* o : w.world.Objects()) services += o->Get<MobAdsNetwork>() != nullptr;
  EXPECT_EQ(services, 1u);
  EXPECT_EQ(w.LoadedUnits("banner").size(), bannerLoads) << "nothing is loaded again";
  EXPECT_EQ(CountOf(w.Logs(), "Package Name IS :com.example.littlehangar"), 1u) << "only the first one starts";
}

TEST(AdsServiceCreation, StartNamesThePackageUnlessAlreadyInitialized) {
  struct Case {
    std::string packageName;
    bool initialized;
    std::vector<std::string> logs;
  };
  // The log is compared as a whole, so the last case demands that an initialized service logs
  // nothing, even with an empty package name.
  const Case cases[] = {
      {"", false, {"Enter a valid package name in inspector view!"}},
      {"org.example.hangar", false, {"Package Name IS :org.example.hangar"}},
      {"", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("package \"" + c.packageName + "\"");
    AdsWorld w;
    MobAdsNetwork& service = w.AddService();
    // Still in time although Awake has already run: the name is looked at in Start, which comes
    // with the first frames below.
    service.PackageName = c.packageName;
    service.initialized = c.initialized;
    w.RunSeconds(0.1);
    EXPECT_EQ(w.Logs(), c.logs);
  }
}

// ---------------------------------------------------------------- initialization

TEST(AdsServiceInitialization, LoadsEachKindOnceAndASecondCallDoesNothing) {
  AdsWorld w;
  MobAdsNetwork& service = w.AddService();
  service.InitializeAds();
  EXPECT_FALSE(service.initialized) << "the SDK reports later";
  w.RunSeconds(1.5);
  EXPECT_TRUE(service.initialized);
  // A successful load leaves the counter on the first identifier; it moves on only when an
  // interstitial fails or closes.
  EXPECT_EQ(service.interstitialCounter, 0);

  // Given as much time as the first call, so repeated loads would show up. ElementsAre matches the
  // full list, so one extra load of any kind fails the test.
  service.InitializeAds();
  w.RunSeconds(1.5);
  EXPECT_EQ(CountOf(w.Ads(), "init"), 1u);
  EXPECT_THAT(w.LoadedUnits("interstitial"), ElementsAre("unit-0"));
  EXPECT_THAT(w.LoadedUnits("banner"), ElementsAre("sim-banner-test"));
  EXPECT_THAT(w.LoadedUnits("rewarded"), ElementsAre("sim-rewarded-test"));
  EXPECT_THAT(w.Logs(), Contains("HandleAdLoaded event received"));
  EXPECT_THAT(w.Logs(), Contains("HandleInterstitialLoaded event received"));
  EXPECT_THAT(w.Logs(), Contains("RewardedAdLoaded event received"));
}

TEST(AdsServiceInitialization, OnlyTheKindsInUseLoad) {
  struct Case {
    bool banner, interstitial, rewarded;
  };
  // Each case turns off exactly one kind; the trace shows the three flags as digits, "011" for no
  // banner.
  for (const Case c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.banner) + std::to_string(c.interstitial) + std::to_string(c.rewarded));
    AdsWorld w;
    MobAdsNetwork& service = w.AddService();
    // The flags must be set before InitializeAds, since the loads follow from it without another
    // call.
    service.bannerUsed = c.banner;
    service.intersitialUsed = c.interstitial;
    service.rewardedAdUsed = c.rewarded;
    service.InitializeAds();
    w.RunSeconds(1.5);
    EXPECT_EQ(w.LoadedUnits("banner").size(), c.banner ? 1u : 0u);
    EXPECT_EQ(w.LoadedUnits("interstitial").size(), c.interstitial ? 1u : 0u);
    EXPECT_EQ(w.LoadedUnits("rewarded").size(), c.rewarded ? 1u : 0u);
  }
}

TEST(AdsServiceInitialization, BeforeItNothingShowsAndNothingIsAsked) {
  AdsWorld w;
  MobAdsNetwork& service = w.AddService();
  service.showBanner();
  service.HideBanner();
  service.ShowInterstitial();
  // A request made by one of the calls above would have reached the event log by now.
  w.RunSeconds(1);
  EXPECT_THAT(w.Ads(), IsEmpty());
  EXPECT_FALSE(w.sdk().FullScreenShowing());
}

// ---------------------------------------------------------------- requests

TEST(AdsServiceRequests, NonPersonalisedUnlessConsentIsExactlyOne) {
  // An empty `consent` leaves the preference unwritten, which must count the same as a refusal.
  struct Case {
    std::optional<int32_t> consent;
    bool npa;
  };
  for (const Case c : {Case{std::nullopt, true}, Case{0, true}, Case{2, true}, Case{-1, true}, Case{1, false}}) {
    SCOPED_TRACE(c.consent ? std::to_string(*c.consent) : "missing");
    AdsWorld w;
    // Before the service starts, as the first requests go out during InitializedService.
    if (c.consent) w.SetConsent(*c.consent);
    w.InitializedService();
    size_t loads = 0;
    for (const std::string& text : w.Ads()) {
      // Other ad lines, such as "init", carry no request parameters.
      if (text.find(" load ") == std::string::npos) continue;
      ++loads;
      EXPECT_THAT(text, HasSubstr(" keywords=game"));
      if (c.npa) {
        EXPECT_THAT(text, HasSubstr(" npa=1"));
      } else {
        // Looks for the bare name, so that "npa=0" would fail as well: with consent the parameter
        // must be missing altogether.
        EXPECT_THAT(text, Not(HasSubstr("npa")));
      }
    }
    // One load for each kind. It also keeps the test from passing when the loop above has found no
    // load to look at.
    EXPECT_EQ(loads, 3u);
  }
}

// ---------------------------------------------------------------- interstitials

TEST(AdsServiceInterstitials, IdentifiersTakeTurnsAsInterstitialsFailOrClose) {
  enum class Ending { FailToLoad, Close };
  struct Case {
    Ending ending;
    ads::Settings settings;
    std::string log;
  };
  const Case cases[] = {
      {Ending::FailToLoad, {.fillRate = 0, .latency = 0.5, .fullScreenSeconds = 3},
       "HandleInterstitialFailedToLoad event received with message: No fill"},
      {Ending::Close, AdsWorld::kAlwaysFills, "HandleInterstitialClosed event received"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    AdsWorld w(c.settings);
    MobAdsNetwork& service = w.InitializedService();
    // Five loads take the three identifiers once round and into a second turn. When no ad fills,
    // running frames is enough, as each failure starts the next load; otherwise each ad has to be
    // shown and closed to get there.
    while (w.LoadedUnits("interstitial").size() < 5) {
      if (c.ending == Ending::Close && service.interstitial->IsLoaded()) {
        service.ShowInterstitial();
        // ASSERT leaves the test if the ad did not open, because the loop relies on closing it.
        ASSERT_TRUE(w.sdk().FullScreenShowing());
        EXPECT_TRUE(w.world.gamePaused()) << "the game waits while the interstitial covers it";
        w.sdk().CloseFullScreen();
      }
      w.world.Frame(kFrame);
    }
    EXPECT_THAT(w.LoadedUnits("interstitial"), ElementsAre("unit-0", "unit-1", "unit-2", "unit-0", "unit-1"));
    // The fifth load ends the loop before its own result arrives, so only four interstitials have
    // failed or closed.
    EXPECT_EQ(CountOf(w.Logs(), c.log), 4u);
  }
}

TEST(AdsServiceInterstitials, OfflineFailuresAreLoggedWithTheSdkMessage) {
  // Initialization succeeds even offline, as InitializedService expects; only the loads fail, and
  // each kind reports that in its own words.
  AdsWorld w(AdsWorld::kAlwaysFills, /*online=*/false);
  w.InitializedService();
  EXPECT_THAT(w.Logs(), Contains("HandleInterstitialFailedToLoad event received with message: No internet connection"));
  EXPECT_THAT(w.Logs(), Contains("HandleFailedToReceiveAd event received with message: No internet connection"));
  EXPECT_THAT(w.Logs(), Contains("RewardedAdFailedToLoad event received with message: No internet connection"));
}

TEST(AdsServiceInterstitials, AskingWhileNoneIsLoadedDoesNothing) {
  // With a fill rate of 0 no interstitial ever becomes ready, however often the service tries
  // again.
  AdsWorld w({.fillRate = 0, .latency = 0.5, .fullScreenSeconds = 3});
  MobAdsNetwork& service = w.InitializedService();
  service.ShowInterstitial();
  w.RunSeconds(0.1);
  EXPECT_FALSE(w.sdk().FullScreenShowing());
  EXPECT_THAT(w.Ads(), Not(Contains(HasSubstr("interstitial show"))));
}

TEST(AdsServiceInterstitials, AnEmptyIdentifierListIsOneFaultLine) {
  AdsWorld w;
  // The braces pass an empty list in place of the three default identifiers. Choosing one from it
  // faults, and the world records that fault instead of stopping.
  MobAdsNetwork& service = w.AddService({});
  service.InitializeAds();
  w.RunSeconds(1.5);
  EXPECT_EQ(w.world.faults().size(), 1u);
  EXPECT_THAT(w.LoadedUnits("interstitial"), IsEmpty());
  EXPECT_EQ(w.LoadedUnits("banner").size(), 1u) << "the other kinds still load";
}

// ---------------------------------------------------------------- banner

TEST(AdsServiceBanner, ShowAndHideSetItsVisibility) {
  AdsWorld w;
  MobAdsNetwork& service = w.InitializedService();
  // The banner shows as soon as it has loaded, without a call to showBanner.
  EXPECT_TRUE(w.sdk().BannerShowing());
  service.HideBanner();
  EXPECT_FALSE(w.sdk().BannerShowing());
  service.showBanner();
  EXPECT_TRUE(w.sdk().BannerShowing());
  service.loadBanner();
  EXPECT_THAT(w.Ads(), Contains("banner destroy")) << "a new banner replaces the old one";
}

// ---------------------------------------------------------------- rewarded ads

// The companion buttons, with their two labels.
struct RewardButtons {
  explicit RewardButtons(World& world) : script(world.CreateObject("AdsCalling").Add<AdsCallingScript>()) {
    script.successCount = Label(world, "successCount");
    script.failCOunt = Label(world, "failCOunt");
  }
  // Builds the smallest object that can serve as a label: a sprite whose single frame holds one
  // text shape. The text starts as "-", so a label the script has set to "0" can be told from one
  // it never touched.
  static ObjectRef Label(World& world, const char* name) {
    Object& o = world.CreateObject(name);
    auto art = std::make_shared<Art>();
    art->frameNames = {"default"};
    Shape text;
    text.kind = Shape::Kind::Text;
    text.text = "-";
    art->frames["default"].shapes = {text};
    o.AddSprite().art = art;
    return {o.name(), o.id()};
  }
  // Reads the text back from the sprite's current frame. The label object must still exist, as the
  // result of Get is used unchecked.
  static std::string Text(World& world, const ObjectRef& label) {
    return label.Get(world)->sprite()->CurrentFrame()->shapes.front().text;
  }
  std::string successText() { return Text(script.object().world(), script.successCount); }
  std::string failText() { return Text(script.object().world(), script.failCOunt); }

  // Refers to a component owned by the world, so it must not be used once the script's object is
  // destroyed.
  AdsCallingScript& script;
};

TEST(AdsServiceRewarded, ARequestThatCannotBeServedCallsTheFailureCallback) {
  struct Case {
    const char* name;
    bool initialize;
    ads::Settings settings;
    bool notReadyLine;
  };
  // Both cases end in the failure callback, by different ways: without initialization there is no
  // rewarded ad at all and nothing is logged, while an ad that exists but failed to load also logs
  // the "not ready" line.
  const Case cases[] = {
      {"no rewarded ad yet", false, AdsWorld::kAlwaysFills, false},
      {"never loaded", true, {.fillRate = 0, .latency = 0.5, .fullScreenSeconds = 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w(c.settings);
    MobAdsNetwork& service = w.AddService();
    if (c.initialize) {
      service.InitializeAds();
      w.RunSeconds(1.5);
    }
    int successes = 0, failures = 0;
    service.ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
    // Checked before any frame runs, so the callback must come from within ShowRewardedAd. The
    // second that follows shows that it is not called again later.
    EXPECT_EQ(failures, 1) << "at once";
    w.RunSeconds(1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(CountOf(w.Logs(), "Rewarded ad is not ready yet"), c.notReadyLine ? 1u : 0u);
  }
}

TEST(AdsServiceRewarded, TheButtonsCountRewardsAndFailuresInTheirLabels) {
  AdsWorld w;
  w.InitializedService();
  RewardButtons buttons(w.world);
  // The service is already initialized, so what counts here is that the script sets both labels
  // from "-" to "0".
  w.world.Send(buttons.script.object(), "InitializeAds");
  EXPECT_EQ(buttons.successText(), "0");
  EXPECT_EQ(buttons.failText(), "0");

  // Watched to the end: the reward, then a fresh rewarded ad loads.
  w.world.Send(buttons.script.object(), "ShowRewardedAd");
  ASSERT_TRUE(w.sdk().FullScreenShowing());
  // Outlasts the three seconds of the ad, which then closes by itself. The first rewarded load
  // came with initialization, the second follows the close.
  w.RunSeconds(3.5);
  EXPECT_EQ(buttons.script.success, 1);
  EXPECT_EQ(buttons.successText(), "1");
  EXPECT_THAT(w.Logs(), Contains("RewardedAdClosed event received"));
  EXPECT_EQ(w.LoadedUnits("rewarded").size(), 2u);

  // Refused while an interstitial covers the screen.
  w.RunSeconds(1);
  // Uses the interstitial loaded during initialization. The extra second before it lets the new
  // rewarded ad finish loading, so the refusal comes from the covered screen and not from an ad
  // that is not ready.
  MobAdsNetwork::Live(w.world)->ShowInterstitial();
  w.world.Send(buttons.script.object(), "ShowRewardedAd");
  w.RunSeconds(0.1);
  EXPECT_EQ(buttons.script.fails, 1);
  EXPECT_EQ(buttons.failText(), "1");
  EXPECT_THAT(w.Logs(), Contains("RewardedAdFailedToShow event received with message: Another ad is showing"));
  // A refused ad is replaced just like a watched one, hence a third load.
  EXPECT_EQ(w.LoadedUnits("rewarded").size(), 3u);
  EXPECT_THAT(w.world.faults(), IsEmpty());
}

TEST(AdsServiceRewarded, AResultAfterTheButtonsAreGoneDoesNothing) {
  AdsWorld w;
  w.InitializedService();
  auto buttons = std::make_unique<RewardButtons>(w.world);
  w.world.Send(buttons->script.object(), "ShowRewardedAd");
  ASSERT_TRUE(w.sdk().FullScreenShowing());
  // Destroyed while the ad is still on screen, so the reward and the close arrive when the script
  // that asked for them no longer exists. The service itself lives on and still logs the close.
  buttons->script.object().Destroy();
  buttons.reset();
  w.RunSeconds(3.5);
  EXPECT_FALSE(w.sdk().FullScreenShowing());
  EXPECT_THAT(w.Logs(), Contains("RewardedAdClosed event received"));
  EXPECT_THAT(w.world.faults(), IsEmpty());
}

// ---------------------------------------------------------------- the service's end

TEST(AdsServiceEnd, ResultsArrivingAfterTheServiceIsGoneDoNothing) {
  struct Case {
    const char* name;
    double runBeforeDestroy;   // init completes after 0.5 s, the loads after 1 s
  };
  // 0.2 s falls before the end of initialization at 0.5 s; 0.7 s falls between that and the end of
  // the loads at 1 s.
  for (const Case c : {Case{"during initialization", 0.2}, Case{"while the ads load", 0.7}}) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    MobAdsNetwork& service = w.AddService();
    service.InitializeAds();
    w.RunSeconds(c.runBeforeDestroy);
    const size_t adEvents = w.Ads().size();
    service.object().Destroy();
    w.RunSeconds(2);
    EXPECT_EQ(MobAdsNetwork::Live(w.world), nullptr);
    EXPECT_THAT(w.Logs(), Not(Contains(HasSubstr("event received"))));
    // Destroyed at 0.2 s, the service misses the SDK's init line, which comes later and adds one
    // event, but no load may follow it. Destroyed at 0.7 s, that line is already counted and
    // nothing may be added.
    EXPECT_EQ(w.Ads().size(), adEvents + (c.runBeforeDestroy < 0.5 ? 1 : 0)) << "at most the SDK's own init line";
  }
}

// ---------------------------------------------------------------- store page

TEST(AdsServiceRateUs, OpensTheStorePageOfThePackage) {
  AdsWorld w;
  w.world.LoadSceneNow(kSplash);
  // This service comes from the splash scene, so the address holds the package name of the scene
  // content and not the one AddService sets.
  w.world.Send(MobAdsNetwork::Live(w.world)->object(), "RateUs");
  EXPECT_THAT(w.Texts(EventKind::Url), ElementsAre("market://details?id=com.example.littlehangar"));
}

}  // namespace
}  // namespace hangar
