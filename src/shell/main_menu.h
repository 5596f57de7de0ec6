#pragma once
// The main menu controller (build index 2). It starts the music and the
// advertising banner, plays the intro (the man walks in, the title drops, the
// play and rate buttons bounce in and keep pulsing and spinning) and only then
// lets the buttons work. The device back key slides in the exit dialog "pop";
// the "PrivacyPolicies" button opens the privacy panel.
//
//   state          back key              buttons
//   intro          ignored (no exit yet) play, rate off; PrivacyPolicies works
//   menu           opens the dialog      all on
//   exit dialog    ignored (check off)   only yes and no
//   privacy panel  ignored (check off)   only the panel's close button
#include <string>

#include "platform/script.h"

namespace hangar {

class mainmenu : public Script {
  HANGAR_CLASS(mainmenu)
 public:
  // ---- Scene content
  ObjectRef Policy;          // the privacy panel, inactive until opened
  ObjectRef CloseBtns;       // its close button, inactive until the panel opens
  std::string storeAddress;  // the game's store page, opened by the rate button

  // ---- State
  // The back key may open the exit dialog only while this is true; Start sets it.
  bool check = false;

  void Start() override;
  void Update() override;

  // The intro chain.
  void step();
  void step1();
  void step2();
  void step3();
  void step4();
  void exit1();

  // Buttons.
  void play();
  void rate();
  void PrivacyPolicy();
  void CloseBtn();
  void yes();
  void no();

 private:
  void BounceIn(const char* button, float x, float y, const char* then);
  void SetMenuButtons(bool enabled);
  void SetPanel(bool open);
  void SlideDialog(float x);
};

}  // namespace hangar
