/*
 * Drives the loading bar as a chain of steps: one fill ends by counting the pass, a second ends by
 * loading the chosen scene. Steps are handed on by name, and the class info registers those names.
 */
#include "shell/loading_scene.h"

#include "kit/uses.h"
#include "shell/game_manager.h"
#include "shell/mob_ads_network.h"

namespace hangar {

namespace {
constexpr double kHalfSeconds = 2;
}  // namespace

void LoadingScene::Start() {
  if (world().device().reachability != Reachability::None) {
    SetActive("loadingAd", true);
    SetActive("loading", false);
  }
  FillBarFilling();
}

void LoadingScene::FillBarFilling() {
  Object* bar = Find("fillBar");
  // Without the bar object the fill that leads on to CountPass is not started.
  if (!bar) return;
  if (Sprite* sprite = bar->sprite()) sprite->fillAmount = 0;
  Fill("fillBar", 0.5f, kHalfSeconds).Then("CountPass");
}

void LoadingScene::CountPass() {
  GameManager& game = GameManager::Instance(world());
  ++game.AdCounter;
  // The count rises before this test, so passes 2, 4 and 6 ask for an advertisement and pass 1
  // does not.
  if ((game.AdCounter & 1) == 0) {
    // A game started at a scene of its own (from a test or --scene) has no advertising service.
    if (MobAdsNetwork* ads = MobAdsNetwork::Find(*this, false)) ads->ShowInterstitial();
  }
  // The second fill starts whether or not an advertisement was asked for.
  ComplateLoading();
}

void LoadingScene::ComplateLoading() {
  Fill("fillBar", 1, kHalfSeconds).Then("LoadChosenScene");
}

// The index is read only now, so the value stored last wins.
void LoadingScene::LoadChosenScene() { LoadScene(GameManager::Instance(world()).sceneNumber); }

HANGAR_CLASS_INFO(LoadingScene,
                  .steps = {HANGAR_STEP(LoadingScene, FillBarFilling), HANGAR_STEP(LoadingScene, CountPass),
                            HANGAR_STEP(LoadingScene, ComplateLoading),
                            HANGAR_STEP(LoadingScene, LoadChosenScene)},
                  .fields = {},
                  .uses = {uses::Sprite("fillBar"), uses::Object("loading"), uses::Object("loadingAd")});

}  // namespace hangar
