#include "web/web_audio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace hangar::app {
namespace {

WebAudio* output = nullptr;   // the one the audio node calls back

// Opens an audio context with a mono script node that pulls samples from
// hangar_audio_mix; its sample rate, or 0 when the page has no Web Audio.
EM_JS(int, OpenAudioNode, (), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  const context = new Context();
  const node = context.createScriptProcessor(2048, 0, 1);
  node.onaudioprocess = (event) => {
    const out = event.outputBuffer.getChannelData(0);
    const at = _hangar_audio_mix(out.length) >> 2;
    out.set(HEAPF32.subarray(at, at + out.length));
  };
  node.connect(context.destination);
  if (context.state === "suspended") context.resume();
  // Silent while the page is hidden (another tab, the installed app in the background).
  let heldWhileHidden = false;
  document.addEventListener("visibilitychange", () => {
    if (document.hidden && context.state === "running") {
      heldWhileHidden = true;
      context.suspend();
    } else if (!document.hidden && heldWhileHidden) {
      heldWhileHidden = false;
      context.resume();
    }
  });
  // The page's tests read the context's state: its name is quoted, which the closure compiler keeps.
  Module["audioContext"] = context;
  Module.audioNode = node;
  return context.sampleRate;
});

// A context made outside a gesture the browser counts starts suspended: the next one wakes it.
EM_JS(void, WakeAudioNode, (), {
  const context = Module["audioContext"];
  if (context && context.state === "suspended") context.resume();
});

}  // namespace

void WebAudio::Start() {
  if (mixer_) {
    WakeAudioNode();
    return;
  }
  output = this;
  const int rate = OpenAudioNode();
  if (rate > 0) mixer_ = std::make_unique<SoundMixer>(rate);
}

void WebAudio::Heard(const World& world, const SoundEvent& event) {
  if (mixer_) mixer_->Heard(world, event);
}

void WebAudio::SetMuted(bool music, bool sounds) {
  if (mixer_) mixer_->SetMuted(music, sounds);
}

void WebAudio::Sync(const World& world) {
  if (mixer_) mixer_->Sync(world);
}

const float* WebAudio::Mix(int frames) {
  buffer_.assign(static_cast<size_t>(std::max(frames, 0)), 0.0f);
  if (mixer_) mixer_->Mix(buffer_.data(), static_cast<int>(buffer_.size()));
  return buffer_.data();
}

}  // namespace hangar::app

// The audio node exists only once Start has set `output`.
extern "C" EMSCRIPTEN_KEEPALIVE const float* hangar_audio_mix(int frames) { return hangar::app::output->Mix(frames); }
