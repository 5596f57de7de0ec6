#pragma once
// TapButton: a tappable control. A press on the object's box collider (with no
// other collider in front of it) scales the object up, plays the down sound,
// shows the down sprite and sends `TouchDown`; the button then follows its
// pointer, going up when the pointer slides off and down again when it comes
// back. Released over the collider, the tap completes: the scale returns, the
// pressed sound and sprite play, `TouchUp` is sent, and after `pressedWaitTime`
// the idle sprite returns and the button re-arms. Released elsewhere, nothing
// is sent. Messages carry `ObjectNumber` unless it is 0.
//
// All feedback runs on real time, so buttons work while game time is paused.
// A held tap whose button misses a frame (component disabled or object
// deactivated) is dropped: a disabled button reacts to nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/class_info.h"
#include "platform/component.h"
#include "platform/math.h"

namespace hangar {

struct Sprite;

class TapButton : public Component {
  HANGAR_CLASS(TapButton)

 public:
  // A list of callbacks taking the button; Subscribe hands out a token for Unsubscribe.
  class Subscribers {
   public:
    using Token = uint64_t;
    using Callback = std::function<void(TapButton&)>;
    Token Subscribe(Callback callback);
    void Unsubscribe(Token token);
    void Invoke(TapButton& button) const;  // callbacks may unsubscribe while it runs

   private:
    std::vector<std::pair<Token, Callback>> callbacks_;
    Token next_ = 1;
  };

  // ---- Scene content

  // The camera taps are tested through; when unset, Start takes the nearest
  // camera up the parents, else the main camera. Rays are cast through the
  // main camera, so any other camera here is reported as a content fault.
  ObjectRef viewCamera;
  int32_t ObjectNumber = 0;
  std::string buttonDownSprite, buttonUpSprite, buttonPressedSprite;
  // Each sound names an object whose audio clip the button plays on its own
  // audio source: one "click" object can serve every button of a scene, and
  // the scene loader checks that the name exists.
  ObjectRef buttonDownSound, buttonUpSound, buttonPressedSound;
  ObjectRef targetObject;
  std::string TouchDown, TouchUp;
  float targetScale = 1.1f;
  float scaleTime = 0.05f;
  float pressedWaitTime = 0.3f;

  // ---- Run-time state

  // Frame numbers of the three sprite names in the sprite's art, resolved at
  // Start; -1 leaves the sprite unchanged.
  int32_t buttonDownSpriteId = -1, buttonUpSpriteId = -1, buttonPressedSpriteId = -1;

  Subscribers ButtonPressedEvent;   // a completed tap
  Subscribers ButtonAutoFireEvent;  // every held frame while over the collider
  Subscribers ButtonDownEvent;      // press, and sliding back on
  Subscribers ButtonUpEvent;        // sliding off, and release

  // True from the press until the tap is fully handled; no press is detected meanwhile.
  bool buttonDown() const { return buttonDown_; }

  void Start() override;
  void Update() override;

 private:
  enum class Phase { Idle, Held, Rearming };

  void PressTest();
  void BeginTap(int pointerId);
  void AfterPressScale();
  void HeldFrame();
  void SlideOff();
  void SlideOn();
  void Release();
  void Complete();
  void Rearm();
  void Cancel();

  // Scales from default × `from` to default × `to` over `scaleTime` of real
  // time, then runs `then`; at once when `targetScale` is 1.
  void ScaleThen(float from, float to, std::function<void()> then);
  bool AdvanceScale();  // true when the running change has finished
  void SetScaleFactor(float factor);

  std::optional<float> OwnHitDistance(Vec2 screen) const;
  bool PressHits(Vec2 screen) const;
  bool PointerOver(Vec2 screen) const;

  void PlaySound(const ObjectRef& sound);
  void ShowFrame(int32_t frame);
  void SendToTarget(const std::string& step);

  Sprite* sprite_ = nullptr;
  bool buttonDown_ = false;
  bool pressed_ = false;            // held and counted as over the collider
  Phase phase_ = Phase::Idle;
  int pointerId_ = 0;
  uint64_t pressFrame_ = 0;
  uint64_t lastUpdateFrame_ = 0;
  Vec3 defaultScale_{1, 1, 1};
  double rearmAt_ = 0;

  struct ScaleChange {
    double startedAt;
    float from, to;
  };
  std::optional<ScaleChange> scaling_;
  std::function<void()> afterScale_;
};

}  // namespace hangar
