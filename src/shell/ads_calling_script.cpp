/*
 * Forwards button steps to the MobAdsNetwork service and shows the counts of rewarded results in
 * two labels. Each forwarding step looks the service up again and skips the call when none is
 * found. ShowRewardedAd hands over two callbacks that lead back to RewardSuccessfull or
 * RewardFailed, which raise a count and rewrite its label.
 */
#include "shell/ads_calling_script.h"

#include <memory>
#include <string>

#include "shell/mob_ads_network.h"

namespace hangar {

MobAdsNetwork* AdsCallingScript::Service() const { return MobAdsNetwork::Find(*this, true); }

// A label's text lives in its art, which sprites share: the label gets its own
// copy with every text shape of its current frame replaced.
void AdsCallingScript::SetLabel(const ObjectRef& label, int32_t value) {
  Object* object = label.Get(world());
  Sprite* sprite = object ? object->sprite() : nullptr;
  // The current frame is checked here because the code below uses the frame number as an index
  // without testing it again.
  if (!sprite || !sprite->CurrentFrame()) {
    world().ContentFault("AdsCallingScript: label \"" + label.name + "\" is missing or has no art");
    return;
  }
  auto art = std::make_shared<Art>(*sprite->art);
  // Frames are keyed by name, so the sprite's frame number is first turned into its name.
  for (Shape& shape : art->frames[art->frameNames[static_cast<size_t>(sprite->frame)]].shapes)
    if (shape.kind == Shape::Kind::Text) shape.text = std::to_string(value);
  sprite->art = std::move(art);
}

void AdsCallingScript::InitializeAds() {
  if (MobAdsNetwork* service = Service()) service->InitializeAds();
  // The labels are set to 0 whether or not a service was found.
  SetLabel(successCount, 0);
  SetLabel(failCOunt, 0);
}

void AdsCallingScript::ShowIntersitial() {
  if (MobAdsNetwork* service = Service()) service->ShowInterstitial();
}

void AdsCallingScript::ShowBanner() {
  if (MobAdsNetwork* service = Service()) service->showBanner();
}

void AdsCallingScript::HideBanner() {
  if (MobAdsNetwork* service = Service()) service->HideBanner();
}

void AdsCallingScript::ShowRewardedAd() {
  MobAdsNetwork* service = Service();
  if (!service) return;
  // The results may come after this script's scene is gone.
  auto forward = [world = &world(), id = id()](void (AdsCallingScript::*result)()) {
    return [world, id, result] {
      if (auto* script = dynamic_cast<AdsCallingScript*>(world->GetComponent(id))) (script->*result)();
    };
  };
  service->ShowRewardedAd(forward(&AdsCallingScript::RewardSuccessfull), forward(&AdsCallingScript::RewardFailed));
}

void AdsCallingScript::RewardSuccessfull() {
  ++success;
  SetLabel(successCount, success);
}

void AdsCallingScript::RewardFailed() {
  ++fails;
  SetLabel(failCOunt, fails);
}

// A new step or field needs its own entry in this table. The two labels are listed with
// Part::Sprite, matching SetLabel, which needs a sprite to write to.
HANGAR_CLASS_INFO(AdsCallingScript,
                  .steps = {HANGAR_STEP(AdsCallingScript, InitializeAds),
                            HANGAR_STEP(AdsCallingScript, ShowIntersitial),
                            HANGAR_STEP(AdsCallingScript, ShowBanner), HANGAR_STEP(AdsCallingScript, HideBanner),
                            HANGAR_STEP(AdsCallingScript, ShowRewardedAd),
                            HANGAR_STEP(AdsCallingScript, RewardSuccessfull),
                            HANGAR_STEP(AdsCallingScript, RewardFailed)},
                  .fields = {HANGAR_FIELD(AdsCallingScript, success), HANGAR_FIELD(AdsCallingScript, fails),
                             HANGAR_OBJECT_FIELD(AdsCallingScript, successCount, Part::Sprite),
                             HANGAR_OBJECT_FIELD(AdsCallingScript, failCOunt, Part::Sprite)},
                  .uses = {});

}  // namespace hangar
