/*
 * Adds the scene-flow and advertising classes to the registry the caller passes in; a new class of
 * this group needs its own Add line here.
 */
#include "shell/shell_registry.h"

#include "shell/ads_calling_script.h"
#include "shell/app_constants.h"
#include "shell/loading_scene.h"
#include "shell/mob_ads_network.h"
#include "shell/next_scene_calling.h"
#include "shell/splash.h"

namespace hangar {

void RegisterShellClasses(ComponentRegistry& registry) {
  registry.Add<AppConstants>();
  registry.Add<loading>();
  registry.Add<LoadingScene>();
  registry.Add<NExtScenceCalling>();
  registry.Add<MobAdsNetwork>();
  registry.Add<AdsCallingScript>();
}

}  // namespace hangar
