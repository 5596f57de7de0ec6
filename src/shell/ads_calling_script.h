#pragma once
// Buttons of the scene content that exercise the advertising service: they
// forward to the live MobAdsNetwork and count rewarded results in two labels
// (objects whose sprite art holds a text shape).
#include <cstdint>

#include "platform/script.h"

namespace hangar {

class MobAdsNetwork;

class AdsCallingScript : public Script {
  HANGAR_CLASS(AdsCallingScript)
 public:
  int32_t success = 0;
  int32_t fails = 0;
  ObjectRef successCount;
  ObjectRef failCOunt;

  void InitializeAds();
  void ShowIntersitial();
  void ShowBanner();
  void HideBanner();
  void ShowRewardedAd();
  void RewardSuccessfull();
  void RewardFailed();

 private:
  MobAdsNetwork* Service() const;
  void SetLabel(const ObjectRef& label, int32_t value);
};

}  // namespace hangar
