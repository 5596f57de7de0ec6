/*
 * Simulates ad loading and showing around one shared Core, which holds the clock, the random draw,
 * the queue of delayed callbacks and the single full-screen overlay. The Sdk and its ads share
 * ownership of the Core, while the Core refers back to ads only weakly. Requests put closures with
 * a due time in the queue, and Pump runs those that are due. The clock moves only in Pump, so
 * delays count from the time of the latest pump.
 */
#include "platform/ad_sdk.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>

namespace hangar::ads {

namespace {

constexpr const char* kNoFill = "No fill";
constexpr const char* kOffline = "No internet connection";
constexpr const char* kNotLoaded = "Ad not loaded";
constexpr const char* kBusy = "Another ad is showing";

// Calls a handler through a copy, so a handler that unregisters itself
// (assigns nullptr to its own member) does not destroy the running function.
template <class Handler, class... Args>
void Invoke(const Handler& handler, const Args&... args) {
  if (!handler) return;
  Handler running = handler;
  running(args...);
}

// Each part brings its own leading space, so the text can be appended straight to the unit id, and
// an empty request adds nothing.
std::string DescribeRequest(const AdRequest& request) {
  std::string text;
  for (std::size_t i = 0; i < request.keywords.size(); ++i) {
    text += (i == 0 ? " keywords=" : ",") + request.keywords[i];
  }
  for (const auto& [key, value] : request.extras) text += " " + key + "=" + value;
  return text;
}

}  // namespace

namespace detail {

// State shared by the Sdk and the ads it created, so either may outlive the other.
struct Core {
  struct Pending {
    double due;
    std::function<void()> deliver;
  };
  // The kind is copied here so that the close can still be traced after the ad itself has been
  // released.
  struct Overlay {
    std::weak_ptr<FullScreenAd> ad;
    std::string kind;
    double shownAt;
  };

  Settings settings;
  std::mt19937 rng;
  Sdk::TraceFn trace;
  bool online = true;
  bool pauseWhileFullScreen = false;
  double now = 0;
  std::vector<Pending> pending;  // in the order queued
  std::optional<Overlay> overlay;
  std::vector<std::weak_ptr<BannerView>> banners;

  void Trace(const std::string& event) const {
    if (trace) trace(event);
  }

  // With now at 10 and a delay of 0.5 the entry is due at 10.5: a pump at 10.4 leaves it, one at
  // 10.5 delivers it.
  void Queue(double delay, std::function<void()> deliver) {
    pending.push_back({now + delay, std::move(deliver)});
  }

  // The failure message of a new request, or nothing when it is filled. One draw
  // per online request, taken in request order; the raw 32-bit draw keeps the
  // result the same on every standard library.
  std::optional<std::string> DecideFill() {
    if (!online) return kOffline;
    // Dividing by 2^32 gives a value from 0 up to but not including 1, so a fillRate of 1 always
    // fills and 0 never does.
    const double draw = static_cast<double>(rng()) / 4294967296.0;
    if (draw < settings.fillRate) return std::nullopt;
    return kNoFill;
  }

  // Requires an overlay, which both callers check. It is moved out and cleared first, so the core
  // already counts as free when Closed runs. If the ad was released while showing, only the trace
  // line remains.
  void EndOverlay(bool watchedLongEnough) {
    const Overlay shown = std::move(*overlay);
    overlay.reset();
    if (auto ad = shown.ad.lock()) {
      ad->Closed(watchedLongEnough);
    } else {
      Trace(shown.kind + " close");
    }
  }

  void Pump(double realNow) {
    now = realNow;
    // This runs before the queue is split, so the zero-delay callbacks of an ad that closes here
    // are delivered in this same pump. An ad shown at 10 with a limit of 3 closes on the first
    // pump at 13 or later.
    if (overlay && settings.fullScreenSeconds > 0 &&
        now >= overlay->shownAt + settings.fullScreenSeconds) {
      EndOverlay(true);
    }
    // Take out what is due before delivering anything: whatever the callbacks
    // queue stays for a later pump, even with zero latency.
    const auto notDue = [this](const Pending& p) { return p.due > now; };
    const auto firstDue = std::stable_partition(pending.begin(), pending.end(), notDue);
    std::vector<Pending> due(std::make_move_iterator(firstDue),
                             std::make_move_iterator(pending.end()));
    pending.erase(firstDue, pending.end());
    // Stable, so entries with equal due times keep their queue order. RewardedAd::Closed depends
    // on this to deliver the reward before the close.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (const Pending& p : due) p.deliver();
  }
};

}  // namespace detail

AdRequest& AdRequest::AddKeyword(std::string keyword) {
  keywords.push_back(std::move(keyword));
  return *this;
}

// Extras form a list, so a repeated key adds a second entry instead of replacing the first.
AdRequest& AdRequest::AddExtra(std::string key, std::string value) {
  extras.emplace_back(std::move(key), std::move(value));
  return *this;
}

// Only the pointer to kind is kept, so it must outlive the ad; the subclasses pass string
// literals.
Ad::Ad(std::shared_ptr<detail::Core> core, const char* kind, std::string unitId)
    : core_(std::move(core)), kind_(kind), unitId_(std::move(unitId)) {}

// The parentheses make a std::string first; adding kind_ and " " directly would be adding two
// pointers, which does not compile.
void Ad::Trace(const std::string& event) const { core_->Trace(kind_ + (" " + event)); }

void Ad::Queue(double delay, std::function<void()> deliver) {
  // The ad is checked at delivery, not when queued, so a Destroy in between cancels the callback.
  // Holding self keeps the ad alive while its handler runs, even if the handler drops the last
  // outside reference. This is what lets the queued closures capture a plain this.
  core_->Queue(delay, [weak = weak_from_this(), deliver = std::move(deliver)] {
    const auto self = weak.lock();
    if (self && !self->destroyed_) deliver();
  });
}

void Ad::Load(const AdRequest& request) {
  if (destroyed_) return;
  Trace("load " + unitId_ + DescribeRequest(request));
  // The fill is decided now, while the lambda is built, so going offline before the result arrives
  // does not change it.
  Queue(core_->settings.latency, [this, failure = core_->DecideFill()] {
    // Set before the handlers run, so onLoaded may call Show at once. A failed reload also clears
    // an earlier loaded state.
    loaded_ = !failure;
    if (failure) {
      Trace("failed " + *failure);
      Invoke(onFailedToLoad, *failure);
    } else {
      Trace("loaded");
      Invoke(onLoaded);
    }
  });
}

// Sets the flag that the queued closures check. The overlay is not touched: a full-screen ad
// destroyed while showing stays up until it closes, without calling its handlers.
void Ad::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  Trace("destroy");
}

BannerView::BannerView(std::shared_ptr<detail::Core> core, std::string unitId)
    : Ad(std::move(core), "banner", std::move(unitId)) {}

void BannerView::Show() {
  if (destroyed_) return;
  visible_ = true;
  Trace("show");
}

void BannerView::Hide() {
  if (destroyed_) return;
  visible_ = false;
  Trace("hide");
}

void FullScreenAd::Show() {
  if (destroyed_) return;
  // A refusal because of another ad leaves this one loaded, so it can be shown later. An ad that
  // is not loaded reports that, even when another ad is showing.
  if (!loaded_ || core_->overlay) {
    RefuseShow(loaded_ ? kBusy : kNotLoaded);
    return;
  }
  loaded_ = false;
  Trace("show");
  core_->overlay = detail::Core::Overlay{
      std::static_pointer_cast<FullScreenAd>(shared_from_this()), kind_, core_->now};
  Queue(0, [this] { Invoke(onOpening); });
}

Interstitial::Interstitial(std::shared_ptr<detail::Core> core, std::string unitId)
    : FullScreenAd(std::move(core), "interstitial", std::move(unitId)) {}

void Interstitial::RefuseShow(const std::string& message) { Trace("show failed " + message); }

void Interstitial::Closed(bool) {
  Trace("close");
  Queue(0, [this] { Invoke(onClosed); });
}

RewardedAd::RewardedAd(std::shared_ptr<detail::Core> core, std::string unitId)
    : FullScreenAd(std::move(core), "rewarded", std::move(unitId)) {}

void RewardedAd::RefuseShow(const std::string& message) {
  Trace("show failed " + message);
  // The message is captured by value because the caller's string is gone by the time the next pump
  // delivers it.
  Queue(0, [this, message] { Invoke(onFailedToShow, message); });
}

void RewardedAd::Closed(bool watchedLongEnough) {
  if (watchedLongEnough) {
    Trace("reward");
    Queue(0, [this] { Invoke(onUserEarnedReward); });
  }
  Trace("close");
  Queue(0, [this] { Invoke(onClosed); });
}

Sdk::Sdk(Settings settings, std::uint32_t seed, TraceFn trace)
    : core_(std::make_shared<detail::Core>()) {
  core_->settings = settings;
  core_->rng.seed(seed);
  core_->trace = std::move(trace);
}

void Sdk::SetOnline(bool online) { core_->online = online; }

void Sdk::Initialize(std::function<void()> onComplete) {
  core_->Trace("init");
  // A plain pointer is used because the closure sits in the core's own queue, where a shared one
  // would keep the core alive through itself.
  core_->Queue(core_->settings.latency, [core = core_.get(), onComplete = std::move(onComplete)] {
    core->Trace("init complete");
    Invoke(onComplete);
  });
}

std::shared_ptr<BannerView> Sdk::CreateBanner(std::string unitId, BannerSize, BannerPosition) {
  // The constructor is private and open to Sdk as a friend, so std::make_shared could not call it.
  std::shared_ptr<BannerView> banner(new BannerView(core_, std::move(unitId)));
  std::erase_if(core_->banners, [](const auto& weak) { return weak.expired(); });
  core_->banners.push_back(banner);
  return banner;
}

std::shared_ptr<Interstitial> Sdk::CreateInterstitial(std::string unitId) {
  return std::shared_ptr<Interstitial>(new Interstitial(core_, std::move(unitId)));
}

std::shared_ptr<RewardedAd> Sdk::CreateRewarded(std::string unitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(core_, std::move(unitId)));
}

void Sdk::SetPauseWhileFullScreen(bool pause) { core_->pauseWhileFullScreen = pause; }

// Pump and CloseFullScreen read the setting afresh, so a change also applies to an ad already
// showing.
void Sdk::SetFullScreenSeconds(double seconds) { core_->settings.fullScreenSeconds = seconds; }

double Sdk::latency() const { return core_->settings.latency; }

void Sdk::Pump(double realNow) { core_->Pump(realNow); }

bool Sdk::GamePaused() const { return core_->overlay && core_->pauseWhileFullScreen; }

bool Sdk::FullScreenShowing() const { return core_->overlay.has_value(); }

void Sdk::CloseFullScreen() {
  if (!core_->overlay) return;
  // Shown at 10 with a limit of 3, an ad closed at 12 was up for 2 seconds and earns no reward.
  // With a limit of 0 or less, any close counts as watched long enough.
  core_->EndOverlay(core_->now - core_->overlay->shownAt >= core_->settings.fullScreenSeconds);
}

bool Sdk::BannerShowing() const {
  return std::any_of(core_->banners.begin(), core_->banners.end(), [](const auto& weak) {
    const auto banner = weak.lock();
    // Destroyed banners drop out through IsLoaded: Destroy clears the flag and no later load can
    // set it again.
    return banner && banner->IsLoaded() && banner->visible();
  });
}

}  // namespace hangar::ads
