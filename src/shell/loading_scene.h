#pragma once
// The loading scene (build index 1) between the level select and every
// station: its bar fills to half in 2 s, the pass is counted (every second
// pass of the run asks for an interstitial), the bar fills to the end in 2 s,
// and the station stored in GameManager::sceneNumber loads.
//
// Scene objects: "fillBar" (a sprite drawn filled to a fraction), "loading"
// (the plain picture, shown at start) and "loadingAd" (the picture that
// announces an advertisement, inactive at start; it replaces "loading" when
// the device has any internet reachability).
#include "platform/script.h"

namespace hangar {

class LoadingScene : public Script {
  HANGAR_CLASS(LoadingScene)
 public:
  void Start() override;

  void FillBarFilling();
  void CountPass();        // the bar is half full
  void ComplateLoading();
  void LoadChosenScene();  // the bar is full
};

}  // namespace hangar
