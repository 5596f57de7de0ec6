/*
 * Brings the padlocks and lock buttons in line with the stored keys once, in Start, then
 * celebrates levels opened since the last visit. That comparison uses a bit mask kept in
 * GameManager, so it outlives this scene. Afterwards Update handles only the orientation and the
 * back key.
 */
#include "shell/level_select.h"

#include <string>

#include "kit/buttons.h"
#include "kit/uses.h"
#include "shell/game_manager.h"
#include "shell/level_table.h"
#include "shell/mob_ads_network.h"

namespace hangar {

void levels::SetLevelOpen(int level, bool open) {
  SetButtonEnabled(world(), Numbered("lock", level), open, {.collider = true});
  Show(Numbered("jindra", level), open ? 0.0f : 1.0f);
}

void levels::Start() {
  if (MobAdsNetwork* ads = MobAdsNetwork::Find(*this, false)) ads->showBanner();
  // Locked levels first, then open ones, each reading its key afresh.
  for (int level = 2; level <= kLevelCount; ++level)
    if (Pref(LockKeyOf(level)) == 0) SetLevelOpen(level, false);
  for (int level = 2; level <= kLevelCount; ++level)
    if (Pref(LockKeyOf(level)) == 1) SetLevelOpen(level, true);
  for (int level = 1; level <= kLevelCount; ++level)
    Log("Player Pref Lock " + std::to_string(level) + "  ==  " + std::to_string(Pref(LockKeyOf(level))));
  CelebrateNewlyOpened();
}

void levels::CelebrateNewlyOpened() {
  int32_t open = 0;
  // Level n sets bit n: levels 2 and 3 open give 4 + 8 = 12.
  for (int level = 2; level <= kLevelCount; ++level)
    if (Pref(LockKeyOf(level)) == 1) open |= 1 << level;
  int32_t& seen = GameManager::Instance(world()).levelsSeenOpen;
  // The first visit of a run counts nothing as new. Later, seen 4 and open 12 give 12 & ~4 = 8, so
  // level 3 alone sparkles.
  const int32_t news = seen < 0 ? 0 : open & ~seen;
  // Stored before the early return, so the first visit also sets the baseline for the next.
  seen = open;
  if (news == 0) return;
  for (int level = 2; level <= kLevelCount; ++level)
    if (news & (1 << level)) PlayParticles(Numbered("sparkle", level));
  PlaySound("opensound");
}

void levels::Update() {
  KeepLandscape();
  if (world().BackKeyReleased()) LoadScene(kSplash);
}

void levels::HomeCalling() { LoadScene(kSplash); }

HANGAR_CLASS_INFO(levels, .steps = {HANGAR_STEP(levels, HomeCalling)}, .fields = {},
                  .uses = {uses::Button("lock", 2, 8), uses::Sprite("jindra", 2, 8), uses::Particles("sparkle", 2, 8),
                           uses::Sound("opensound")});

}  // namespace hangar
