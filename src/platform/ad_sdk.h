#pragma once
// Simulated mobile advertising SDK: banner, interstitial and rewarded ads with a
// seeded fill decision, a fixed latency and a full-screen overlay state that the
// front ends draw. It runs entirely on the main thread and only moves on Pump():
// every result and every callback is delivered there, never inside the call that
// asked for it, so a handler that starts a new load at once only queues it.
// The same seed and the same calls at the same pump times give the same results.
//
// Trace lines (one per event, handed to the TraceFn):
//   "init", "init complete"
//   "<kind> load <unit>[ keywords=a,b][ key=value ...]"   kind: banner, interstitial, rewarded
//   "<kind> loaded", "<kind> failed <message>"
//   "banner show", "banner hide", "<kind> destroy"
//   "<kind> show", "<kind> show failed <message>", "rewarded reward", "<kind> close"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hangar::ads {

struct Settings {
  double fillRate = 1.0;        // chance that a load succeeds when online, 0..1
  double latency = 0.5;         // seconds of real time from a load (or Initialize) to its result
  double fullScreenSeconds = 3; // a shown full-screen ad closes itself after this long (real time);
                                // <= 0: only CloseFullScreen() closes it
};

struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::pair<std::string, std::string>> extras;

  AdRequest& AddKeyword(std::string keyword);
  AdRequest& AddExtra(std::string key, std::string value);
};

enum class BannerSize { AdaptiveFullWidth };
enum class BannerPosition { Top, Bottom };

namespace detail {
struct Core;
}

// What every kind of ad shares: a unit identifier, loading, and the handlers of
// a load's result. Handlers are plain members; assigning nullptr unregisters one.
// A destroyed or released ad gets no further callbacks.
class Ad : public std::enable_shared_from_this<Ad> {
 public:
  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void()> onClosed;

  virtual ~Ad() = default;
  // The result comes on the first Pump at or after now + latency: "No internet
  // connection" when offline, otherwise filled or "No fill" by the seeded draw.
  void Load(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  const std::string& unitId() const { return unitId_; }

 protected:
  Ad(std::shared_ptr<detail::Core> core, const char* kind, std::string unitId);
  void Destroy();
  void Trace(const std::string& event) const;
  // Runs `deliver` at the first Pump at or after now + delay, unless this ad is
  // destroyed or released by then.
  void Queue(double delay, std::function<void()> deliver);

  std::shared_ptr<detail::Core> core_;
  const char* kind_;
  std::string unitId_;
  bool loaded_ = false;
  bool destroyed_ = false;
};

// A strip across the screen (the placeholder has one size and place). It is visible from creation and shows once loaded;
// Show and Hide only set its visibility. The simulation has no taps on the strip,
// so onOpening, onClosed and onLeftApplication are never called.
class BannerView : public Ad {
 public:
  std::function<void()> onLeftApplication;

  void Show();
  void Hide();
  using Ad::Destroy;
  bool visible() const { return visible_; }

 private:
  friend class Sdk;
  BannerView(std::shared_ptr<detail::Core> core, std::string unitId);

  bool visible_ = true;
};

// An ad that covers the screen while it shows. Showing spends it (IsLoaded turns
// false); only one full-screen ad shows at a time. onOpening comes on the next Pump,
// onClosed after it closes (after fullScreenSeconds, or CloseFullScreen()).
class FullScreenAd : public Ad {
 public:
  void Show();

 protected:
  using Ad::Ad;
  // A Show that cannot be served: not loaded, or another full-screen ad shows.
  virtual void RefuseShow(const std::string& message) = 0;
  // Called when the overlay closes; `watchedLongEnough` is true when it was shown
  // for at least fullScreenSeconds.
  virtual void Closed(bool watchedLongEnough) = 0;

 private:
  friend struct detail::Core;
};

// A refused Show only leaves a trace line. The simulation has no taps on the ad,
// so onLeftApplication is never called.
class Interstitial : public FullScreenAd {
 public:
  std::function<void()> onLeftApplication;

  using Ad::Destroy;

 private:
  friend class Sdk;
  Interstitial(std::shared_ptr<detail::Core> core, std::string unitId);
  void RefuseShow(const std::string& message) override;
  void Closed(bool watchedLongEnough) override;
};

// A refused Show calls onFailedToShow. Closing an ad that was shown for at least
// fullScreenSeconds calls onUserEarnedReward, then onClosed.
class RewardedAd : public FullScreenAd {
 public:
  std::function<void(const std::string& message)> onFailedToShow;
  std::function<void()> onUserEarnedReward;

 private:
  friend class Sdk;
  RewardedAd(std::shared_ptr<detail::Core> core, std::string unitId);
  void RefuseShow(const std::string& message) override;
  void Closed(bool watchedLongEnough) override;
};

class Sdk {
 public:
  using TraceFn = std::function<void(const std::string& what)>;

  Sdk(Settings settings, std::uint32_t seed, TraceFn trace);

  // Offline, every load fails with "No internet connection". Online at start.
  void SetOnline(bool online);
  // onComplete comes on the first Pump at or after now + latency.
  void Initialize(std::function<void()> onComplete);
  std::shared_ptr<BannerView> CreateBanner(std::string unitId, BannerSize size,
                                           BannerPosition position);
  std::shared_ptr<Interstitial> CreateInterstitial(std::string unitId);
  std::shared_ptr<RewardedAd> CreateRewarded(std::string unitId);
  void SetPauseWhileFullScreen(bool pause);
  // How long a shown full-screen ad stays before it closes itself; <= 0: until CloseFullScreen().
  void SetFullScreenSeconds(double seconds);
  // Seconds from a load to its result.
  double latency() const;

  // The engine calls this once per frame with the real time in seconds. Closes a
  // full-screen ad that has shown long enough, then delivers every result that is
  // due and was queued before this call; what the callbacks queue waits for a later Pump.
  void Pump(double realNow);

  // True while a full-screen ad shows and the pause flag is set.
  bool GamePaused() const;
  bool FullScreenShowing() const;
  // The overlay's close button. Callbacks come on the next Pump.
  void CloseFullScreen();
  // A loaded, visible, not destroyed banner exists: the front end draws the strip.
  bool BannerShowing() const;

 private:
  std::shared_ptr<detail::Core> core_;
};

}  // namespace hangar::ads
