#pragma once
// The advertising service: one scene object, kept across scene loads, that
// wraps the advertising SDK (World::ads()). After InitializeAds it keeps one
// banner, one interstitial and one rewarded ad loading or loaded: every close
// starts the next load at once, and so does a failure, except that failures in
// a row back off (shell/ad_backoff.h) until a load succeeds or the device's
// reachability changes. Interstitials take their unit identifiers from
// InterstitialIds in turn.
//
// A second service object (the splash holds one and is loaded again when the
// player goes home) destroys itself as it wakes; the first keeps its state.
// Every SDK callback checks that the service that asked is still the live one,
// so a result arriving after it is gone does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ad_sdk.h"
#include "platform/device.h"
#include "shell/ad_backoff.h"
#include "platform/script.h"

namespace hangar {

class MobAdsNetwork : public Script {
  HANGAR_CLASS(MobAdsNetwork)
 public:
  // Settings: the scene content gives the real values.
  std::string BannerID = "sim-banner-test";
  std::string RewardedVideoId = "sim-rewarded-test";
  std::string PackageName;
  std::vector<std::string> InterstitialIds = {"sim-interstitial-test"};

  int32_t interstitialCounter = -1;   // index of the interstitial identifier last loaded
  bool initialized = false;           // the SDK reported its initialization complete
  bool bannerUsed = true;
  bool intersitialUsed = true;
  bool rewardedAdUsed = true;
  std::function<void()> successAction, failAction;   // of the last rewarded request

  // The world's live service (the first that woke and is not gone), or nullptr.
  static MobAdsNetwork* Live(World& world);
  // The live service. When there is none: nullptr, and if `reportMissing` a
  // content fault that names the asking component.
  static MobAdsNetwork* Find(const Component& asker, bool reportMissing);
  // The ads of the live service; they go with it.
  std::shared_ptr<ads::BannerView> bannerView;
  std::shared_ptr<ads::Interstitial> interstitial;
  std::shared_ptr<ads::RewardedAd> rewardedAd;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void InitializeAds();
  void showBanner();
  void HideBanner();
  void ShowInterstitial();
  void ShowRewardedAd(std::function<void()> success, std::function<void()> failure);
  void RateUs();

  void LoadInterstitial(int32_t index);
  void LoadInterstitial();   // the next identifier in turn
  void loadBanner();
  void CreateAndLoadRewardedAd();
  // A fresh request: keyword "game"; "npa" = "1" (non-personalised) unless
  // the player's "ConsentSet" reads exactly 1.
  ads::AdRequest CreateAdRequest() const;

  // After a failed load of that kind: the next load, at once or after the back-off.
  enum class Kind { Interstitial, Rewarded };
  void RetryAfterFailure(Kind kind);
  // A load of that kind succeeded: the next failure retries at once.
  void LoadSucceeded(Kind kind);

 private:
  struct Retry {
    AdBackoff backoff;
    bool waiting = false;
    uint64_t generation = 0;   // a wait that finds another generation was overtaken
  };
  Retry& RetryOf(Kind kind) { return kind == Kind::Interstitial ? interstitialRetry_ : rewardedRetry_; }
  void Reload(Kind kind);
  Retry interstitialRetry_, rewardedRetry_;
  Reachability reachabilitySeen_ = Reachability::None;

  void OnInitializationComplete();
  void RegisterBannerHandlers(ads::BannerView& ad);
  void RegisterInterstitialHandlers(ads::Interstitial& ad);
  void RegisterRewardedHandlers(ads::RewardedAd& ad);
  void HandleUserEarnedReward();
};

}  // namespace hangar
