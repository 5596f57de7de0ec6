#include "shell/mob_ads_network.h"

namespace hangar {

namespace {

// The world's record of its live service. SDK callbacks hold it weakly: one
// that arrives after the world is gone finds nothing.
struct LiveService {
  std::shared_ptr<MobAdsNetwork*> service = std::make_shared<MobAdsNetwork*>(nullptr);
};

MobAdsNetwork*& LiveSlot(World& world) { return *world.RunState<LiveService>().service; }

// Who registered an SDK callback. The callback acts only while that service is
// still the live one: the SDK may report long after a scene load or the
// service's end.
class Owner {
 public:
  explicit Owner(const MobAdsNetwork& service)
      : live_(service.world().RunState<LiveService>().service), id_(service.id()) {}
  MobAdsNetwork* Get() const {
    const std::shared_ptr<MobAdsNetwork*> live = live_.lock();
    return live && *live && (*live)->id() == id_ ? *live : nullptr;
  }

 private:
  std::weak_ptr<MobAdsNetwork*> live_;
  ComponentId id_;
};

std::function<void()> LogLine(Owner owner, std::string line) {
  return [owner, line = std::move(line)] {
    if (MobAdsNetwork* service = owner.Get()) service->world().Log(line);
  };
}

std::function<void(const std::string&)> LogMessage(Owner owner, std::string prefix) {
  return [owner, prefix = std::move(prefix)](const std::string& message) {
    if (MobAdsNetwork* service = owner.Get()) service->world().Log(prefix + message);
  };
}

// Once an ad's handlers are cleared, a late or repeated event from it can no longer start a second
// replacement load.
void Unregister(ads::Interstitial& ad) {
  ad.onLoaded = nullptr;
  ad.onFailedToLoad = nullptr;
  ad.onOpening = nullptr;
  ad.onClosed = nullptr;
  ad.onLeftApplication = nullptr;
}

void Unregister(ads::RewardedAd& ad) {
  ad.onLoaded = nullptr;
  ad.onFailedToLoad = nullptr;
  ad.onOpening = nullptr;
  ad.onFailedToShow = nullptr;
  ad.onUserEarnedReward = nullptr;
  ad.onClosed = nullptr;
}

// Calls a callback through a copy, so that it may replace itself while it runs.
void Call(const std::function<void()>& callback) {
  // Calling an empty std::function throws, and a request may come without one of its actions.
  if (!callback) return;
  std::function<void()> running = callback;
  running();
}

// How an interstitial ended: its load failed, or it was shown and closed.
enum class InterstitialEnd { LoadFailed, Closed };

// The end of an interstitial that failed to load or was closed, while its
// owner is live: the line is logged, the ad's handlers go and the next
// interstitial loads (after a failure, as the back-off says).
void ReplaceInterstitial(Owner owner, ads::Interstitial& ad, InterstitialEnd end, const std::string& line) {
  // The owner comes by value because Unregister clears the ad's stored handlers, perhaps the very
  // one that is running, and their captures go with them. The ad itself must not be used after the
  // reload below, which replaces the pointer that holds it.
  MobAdsNetwork* service = owner.Get();
  if (!service) return;
  service->world().Log(line);
  Unregister(ad);
  if (end == InterstitialEnd::LoadFailed) {
    // A retry goes through Reload to LoadInterstitial without an index, so a failure also moves on
    // to the next identifier instead of asking for the same one again.
    service->RetryAfterFailure(MobAdsNetwork::Kind::Interstitial);
  } else {
    service->LoadInterstitial();
  }
}

// The ad's "loaded" line, and the back-off of its kind starts again.
std::function<void()> Loaded(Owner owner, MobAdsNetwork::Kind kind, std::string line) {
  return [owner, kind, line = std::move(line)] {
    MobAdsNetwork* service = owner.Get();
    if (!service) return;
    service->LoadSucceeded(kind);
    service->world().Log(line);
  };
}

// How a rewarded ad ended: only a failure to show fails the player's request.
enum class RewardedEnd { LoadFailed, Closed, ShowFailed };

// The end of a rewarded ad, while its owner is live: the ad's handlers go, a
// failure to show calls the request's failure action, the next rewarded ad
// loads (after a failed load, as the back-off says) and the line is logged.
void ReplaceRewarded(Owner owner, ads::RewardedAd& ad, RewardedEnd end, const std::string& line) {
  MobAdsNetwork* service = owner.Get();
  if (!service) return;
  Unregister(ad);
  // The failure action runs before the replacement is created, so at its start rewardedAd still
  // holds the ad that could not be shown.
  if (end == RewardedEnd::ShowFailed) Call(service->failAction);
  if (end == RewardedEnd::LoadFailed) {
    service->RetryAfterFailure(MobAdsNetwork::Kind::Rewarded);
  } else {
    service->CreateAndLoadRewardedAd();
  }
  service->world().Log(line);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

MobAdsNetwork* MobAdsNetwork::Live(World& world) { return LiveSlot(world); }

MobAdsNetwork* MobAdsNetwork::Find(const Component& asker, bool reportMissing) {
  MobAdsNetwork* live = Live(asker.world());
  if (!live && reportMissing)
    asker.world().ContentFault(std::string(asker.info().name) + ": no advertising service in the game");
  return live;
}

void MobAdsNetwork::Awake() {
  MobAdsNetwork*& live = LiveSlot(world());
  if (live) {
    object().Destroy();
    return;
  }
  live = this;
  object().SurviveLoads();
  reachabilitySeen_ = world().device().reachability;
}

void MobAdsNetwork::Start() {
  if (initialized) return;
  if (PackageName.empty()) {
    Log("Enter a valid package name in inspector view!");
  } else {
    Log("Package Name IS :" + PackageName);
  }
}

// A change of reachability ends every back-off: a waiting retry goes now.
void MobAdsNetwork::Update() {
  const Reachability now = world().device().reachability;
  if (now == reachabilitySeen_) return;
  reachabilitySeen_ = now;
  for (Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
    Retry& retry = RetryOf(kind);
    retry.backoff.Reset();
    if (!retry.waiting) continue;
    // Cleared before the reload, so that a failure reported from inside it can begin a wait of its
    // own without having it wiped here.
    retry.waiting = false;
    // The pending wait is not cancelled but made stale. If it was started as generation 3, the
    // count is now 4, and when it fires it sees the difference and returns.
    ++retry.generation;
    Reload(kind);
  }
}

void MobAdsNetwork::OnDestroy() {
  MobAdsNetwork*& live = LiveSlot(world());
  if (live != this) return;
  live = nullptr;
  // The ads go with the service; released ads get no further callbacks.
  bannerView.reset();
  interstitial.reset();
  rewardedAd.reset();
}

void MobAdsNetwork::InitializeAds() {
  // This flag turns true only when the SDK reports completion, so a second call made before that
  // reaches the SDK again. The same test in OnInitializationComplete keeps a second report from
  // loading everything twice.
  if (initialized) return;
  ads::Sdk* sdk = world().ads();
  if (!sdk) {
    world().ContentFault("MobAdsNetwork: no advertising SDK, ads stay off");
    return;
  }
  sdk->Initialize([owner = Owner(*this)] {
    if (MobAdsNetwork* service = owner.Get()) service->OnInitializationComplete();
  });
}

void MobAdsNetwork::OnInitializationComplete() {
  if (initialized) return;
  initialized = true;
  if (intersitialUsed) LoadInterstitial(0);
  if (bannerUsed) loadBanner();
  if (rewardedAdUsed) CreateAndLoadRewardedAd();
  // Matches the identifier at index 0 requested above, so the turn goes on from there: with three
  // identifiers the next loads use 1, 2 and then 0.
  interstitialCounter = 0;
  if (ads::Sdk* sdk = world().ads()) sdk->SetPauseWhileFullScreen(true);
}

ads::AdRequest MobAdsNetwork::CreateAdRequest() const {
  const int32_t consent = Pref("ConsentSet");
  ads::AdRequest request;
  request.AddKeyword("game");
  if (consent != 1) request.AddExtra("npa", "1");
  return request;
}

// ---------------------------------------------------------------- retries

void MobAdsNetwork::Reload(Kind kind) {
  if (kind == Kind::Interstitial) {
    LoadInterstitial();
  } else {
    CreateAndLoadRewardedAd();
  }
}

// The back-off turns the failure and the SDK's latency (0 without an SDK) into a wait in seconds.
// Zero or less means the next load goes at once; otherwise a timer is set, which Update may
// overtake.
void MobAdsNetwork::RetryAfterFailure(Kind kind) {
  ads::Sdk* sdk = world().ads();
  Retry& retry = RetryOf(kind);
  const double wait = retry.backoff.Failed(sdk ? sdk->latency() : 0);
  if (wait <= 0) {
    Reload(kind);
    return;
  }
  retry.waiting = true;
  // Each wait carries its own number, so only the newest one of its kind can reload, and only
  // while it is still marked as waiting. Without the number, an old timer could fire during a
  // newer wait and cut it short.
  WaitReal(wait, [this, kind, generation = ++retry.generation] {
    Retry& due = RetryOf(kind);
    if (!due.waiting || due.generation != generation) return;
    due.waiting = false;
    Reload(kind);
  });
}

void MobAdsNetwork::LoadSucceeded(Kind kind) { RetryOf(kind).backoff.Reset(); }

// ---------------------------------------------------------------- banner

void MobAdsNetwork::loadBanner() {
  ads::Sdk* sdk = world().ads();
  if (!sdk) return;
  if (bannerView) bannerView->Destroy();
  bannerView = sdk->CreateBanner(BannerID, ads::BannerSize::AdaptiveFullWidth, ads::BannerPosition::Top);
  // Handlers are set before Load, here and for the other kinds, so that even a result reported at
  // once reaches them.
  RegisterBannerHandlers(*bannerView);
  bannerView->Load(CreateAdRequest());
}

void MobAdsNetwork::RegisterBannerHandlers(ads::BannerView& ad) {
  const Owner owner(*this);
  ad.onLoaded = LogLine(owner, "HandleAdLoaded event received");
  ad.onFailedToLoad = LogMessage(owner, "HandleFailedToReceiveAd event received with message: ");
  ad.onOpening = LogLine(owner, "HandleAdOpened event received");
  ad.onClosed = LogLine(owner, "HandleAdClosed event received");
  ad.onLeftApplication = LogLine(owner, "HandleAdLeftApplication event received");
}

// Does nothing until loadBanner has created a banner.
void MobAdsNetwork::showBanner() {
  if (bannerView) bannerView->Show();
}

void MobAdsNetwork::HideBanner() {
  if (bannerView) bannerView->Hide();
}

// ---------------------------------------------------------------- interstitials

void MobAdsNetwork::LoadInterstitial(int32_t index) {
  // This test must come before the range check. With an empty list no index is in range, and the
  // two LoadInterstitial overloads would call each other without end.
  if (InterstitialIds.empty()) {
    world().ContentFault("MobAdsNetwork: InterstitialIds is empty, no interstitial can load");
    return;
  }
  // An index out of range falls back to the next identifier in turn. That call wraps its counter
  // into the list, so it comes back here with a valid index.
  if (index < 0 || static_cast<size_t>(index) >= InterstitialIds.size()) {
    LoadInterstitial();
    return;
  }
  ads::Sdk* sdk = world().ads();
  if (!sdk) return;
  if (interstitial) interstitial->Destroy();
  interstitial = sdk->CreateInterstitial(InterstitialIds[static_cast<size_t>(index)]);
  RegisterInterstitialHandlers(*interstitial);
  interstitial->Load(CreateAdRequest());
}

// Steps the counter first and then wraps it: with three identifiers and the counter at 1 it loads
// index 2, and the next call goes from 3 back to 0. With a single identifier it is always index 0.
void MobAdsNetwork::LoadInterstitial() {
  ++interstitialCounter;
  if (interstitialCounter < 0 || static_cast<size_t>(interstitialCounter) >= InterstitialIds.size())
    interstitialCounter = 0;
  LoadInterstitial(interstitialCounter);
}

void MobAdsNetwork::RegisterInterstitialHandlers(ads::Interstitial& ad) {
  const Owner owner(*this);
  ad.onLoaded = Loaded(owner, Kind::Interstitial, "HandleInterstitialLoaded event received");
  ad.onOpening = LogLine(owner, "HandleInterstitialOpened event received");
  ad.onLeftApplication = LogLine(owner, "HandleInterstitialLeftApplication event received");
  // `ad` outlives its handlers: they are its own members, and a destroyed ad gets no callbacks.
  ad.onFailedToLoad = [owner, &ad](const std::string& message) {
    ReplaceInterstitial(owner, ad, InterstitialEnd::LoadFailed,
                        "HandleInterstitialFailedToLoad event received with message: " + message);
  };
  ad.onClosed = [owner, &ad] {
    ReplaceInterstitial(owner, ad, InterstitialEnd::Closed, "HandleInterstitialClosed event received");
  };
}

// A call that finds no loaded interstitial is dropped, not remembered: an ad that finishes loading
// later does not show itself.
void MobAdsNetwork::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

// ---------------------------------------------------------------- rewarded

void MobAdsNetwork::CreateAndLoadRewardedAd() {
  ads::Sdk* sdk = world().ads();
  if (!sdk) return;
  // The assignment lets go of the previous ad. When this runs from one of that ad's own handlers,
  // the handler must not use the ad afterwards.
  rewardedAd = sdk->CreateRewarded(RewardedVideoId);
  RegisterRewardedHandlers(*rewardedAd);
  rewardedAd->Load(CreateAdRequest());
}

void MobAdsNetwork::RegisterRewardedHandlers(ads::RewardedAd& ad) {
  const Owner owner(*this);
  ad.onLoaded = Loaded(owner, Kind::Rewarded, "RewardedAdLoaded event received");
  ad.onOpening = LogLine(owner, "RewardedAdOpening event received");
  // Earning the reward runs only the success action; the replacement ad waits for the close event.
  ad.onUserEarnedReward = [owner] {
    if (MobAdsNetwork* service = owner.Get()) service->HandleUserEarnedReward();
  };
  ad.onFailedToLoad = [owner, &ad](const std::string& message) {
    ReplaceRewarded(owner, ad, RewardedEnd::LoadFailed,
                    "RewardedAdFailedToLoad event received with message: " + message);
  };
  ad.onFailedToShow = [owner, &ad](const std::string& message) {
    ReplaceRewarded(owner, ad, RewardedEnd::ShowFailed,
                    "RewardedAdFailedToShow event received with message: " + message);
  };
  ad.onClosed = [owner, &ad] {
    ReplaceRewarded(owner, ad, RewardedEnd::Closed, "RewardedAdClosed event received");
  };
}

// The success action may ask for another rewarded ad, which overwrites successAction while it
// runs; Call's copy keeps the running one alive.
void MobAdsNetwork::HandleUserEarnedReward() { Call(successAction); }

// Both actions are stored first, replacing those of an earlier request, so the failure paths below
// call the new one. A request that cannot be shown now fails at once and does not wait for a load.
// If the ad is closed with no reward earned, neither action runs.
void MobAdsNetwork::ShowRewardedAd(std::function<void()> success, std::function<void()> failure) {
  successAction = std::move(success);
  failAction = std::move(failure);
  if (!rewardedAd) {
    Call(failAction);
    return;
  }
  if (rewardedAd->IsLoaded()) {
    rewardedAd->Show();
  } else {
    Call(failAction);
    Log("Rewarded ad is not ready yet");
  }
}

// ---------------------------------------------------------------- store page

void MobAdsNetwork::RateUs() { world().OpenAddress("market://details?id=" + PackageName); }

HANGAR_CLASS_INFO(MobAdsNetwork,
                  .steps = {HANGAR_STEP(MobAdsNetwork, InitializeAds), HANGAR_STEP(MobAdsNetwork, showBanner),
                            HANGAR_STEP(MobAdsNetwork, HideBanner), HANGAR_STEP(MobAdsNetwork, ShowInterstitial),
                            HANGAR_STEP(MobAdsNetwork, RateUs), HANGAR_STEP(MobAdsNetwork, loadBanner),
                            HANGAR_STEP(MobAdsNetwork, CreateAndLoadRewardedAd)},
                  .fields = {HANGAR_FIELD(MobAdsNetwork, BannerID), HANGAR_FIELD(MobAdsNetwork, RewardedVideoId),
                             HANGAR_FIELD(MobAdsNetwork, PackageName), HANGAR_FIELD(MobAdsNetwork, InterstitialIds),
                             HANGAR_FIELD(MobAdsNetwork, bannerUsed), HANGAR_FIELD(MobAdsNetwork, intersitialUsed),
                             HANGAR_FIELD(MobAdsNetwork, rewardedAdUsed)},
                  .uses = {});

}  // namespace hangar
