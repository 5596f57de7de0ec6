/*
 * Puts the index in the shared GameManager first and only then asks for the loading scene, so the
 * number is already set when that scene starts.
 */
#include "shell/next_scene_calling.h"

#include "shell/game_manager.h"
#include "shell/level_table.h"

namespace hangar {

void NExtScenceCalling::SceneNumberCalling(int32_t temp) {
  GameManager::Instance(world()).sceneNumber = temp;
  LoadScene(kLoadingScene);
}

HANGAR_CLASS_INFO(NExtScenceCalling, .steps = {HANGAR_STEP(NExtScenceCalling, SceneNumberCalling)},
                  .fields = {}, .uses = {});

}  // namespace hangar
