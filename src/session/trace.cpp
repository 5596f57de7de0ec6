/*
 * Formats the text output and chooses its stream. TraceLine builds one timed line, and DumpObject
 * describes a named object on one line with its numbers run through FormatNumber. TracePrinter
 * picks the stream by event kind and trace flag.
 */
#include "session/trace.h"

#include <cmath>
#include <cstdio>

#include "kit/tap_button.h"

namespace hangar::app {

std::string TraceLine(double gameTime, std::string_view word, std::string_view text) {
  char time[40];
  std::snprintf(time, sizeof time, "t=%.3f ", gameTime);
  std::string line = time;
  line += word;
  if (!text.empty()) {
    line += ' ';
    line += text;
  }
  return line;
}

std::string FormatNumber(double value) {
  // Handled first because the trimming below expects decimal digits.
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string number = text;
  const size_t point = number.find('.');
  if (point != std::string::npos) {
    // The point stops the trim, so whole zeros survive: "100.0000" becomes "100." and then "100",
    // while "2.5000" becomes "2.5".
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.') number.pop_back();
  }
  // Small negatives end up here: -0.00001 prints as "-0.0000", which trims to "-0".
  if (number == "-0") number = "0";
  return number;
}

namespace {

std::string Triple(Vec3 v) { return FormatNumber(v.x) + "," + FormatNumber(v.y) + "," + FormatNumber(v.z); }

}  // namespace

std::string DumpObject(const World& world, std::string_view name) {
  std::string line(name);
  const Object* object = world.Find(name);
  if (!object) return line + " missing";
  const Sprite* sprite = object->sprite();
  const Color color = sprite ? sprite->color : Color::White();
  line += " world=" + Triple(object->WorldPosition());
  line += " local=" + Triple(object->localPosition());
  line += " rot=" + Triple(object->localEuler());
  line += " scale=" + Triple(object->localScale());
  line += " color=" + FormatNumber(color.r) + "," + FormatNumber(color.g) + "," + FormatNumber(color.b) + "," +
          FormatNumber(color.a);
  line += " order=" + std::to_string(sprite ? sprite->sortingOrder : 0);
  line += std::string(" active=") + (object->ActiveInHierarchy() ? "1" : "0");
  auto flag = [](bool on) { return on ? "1" : "0"; };
  // From here on a field appears just when the object has that part, so readers of the line must
  // treat these as optional.
  if (const Object* parent = object->parent()) line += " parent=" + parent->name();
  if (const TapButton* button = object->Get<TapButton>()) line += std::string(" button=") + flag(button->enabled());
  if (const BoxCollider* collider = object->collider()) line += std::string(" collider=") + flag(collider->enabled);
  if (const AudioSource* audio = object->audio()) line += std::string(" playing=") + flag(audio->IsPlaying());
  if (sprite) {
    line += " fill=" + FormatNumber(sprite->fillAmount);
    // The sign is tested before the cast, as a negative frame would turn into a huge index. A
    // frame out of range leaves art out.
    if (sprite->art && sprite->frame >= 0 && static_cast<size_t>(sprite->frame) < sprite->art->frameNames.size())
      line += " art=" + sprite->art->frameNames[static_cast<size_t>(sprite->frame)];
  }
  return line;
}

void TracePrinter::Event(double gameTime, EventKind kind, const std::string& text) {
  // Tested first so that faults stay out of the trace. Without tracing, kinds other than faults
  // and logs print nothing.
  if (kind == EventKind::Fault) {
    err_ << "content fault: " << text << '\n';
  } else if (trace_) {
    out_ << TraceLine(gameTime, EventWord(kind), text) << '\n';
  } else if (kind == EventKind::Log) {
    out_ << text << '\n';
  }
}

void TracePrinter::Notice(double gameTime, const std::string& text) {
  err_ << text << '\n';
  if (trace_) out_ << TraceLine(gameTime, EventWord(EventKind::Log), text) << '\n';
}

}  // namespace hangar::app
