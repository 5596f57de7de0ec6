/*
 * Loads the content, makes the output folder, then walks scene by scene through the objects that
 * carry audio, turning each one's clip into a WAV file; the first failure ends the run.
 */
#include "app/sounds_command.h"

#include <string>
#include <variant>
#include <vector>

#include "platform/content.h"
#include "session/game_classes.h"
#include "sound/synth.h"
#include "sound/wav.h"

namespace hangar::app {

namespace {
constexpr int kSampleRate = 44100;
constexpr int kCannotWrite = 1, kContentError = 2;
}  // namespace

int RunSounds(const SoundsCommand& command, std::ostream& out, std::ostream& err) {
  ComponentRegistry registry;
  RegisterGameClasses(registry);
  auto loaded = ContentLibrary::Load(command.content, registry);
  if (auto* errors = std::get_if<std::vector<ContentError>>(&loaded)) {
    for (const ContentError& error : *errors) err << error.ToString() << '\n';
    return kContentError;
  }
  const ContentLibrary& library = std::get<ContentLibrary>(loaded);
  std::error_code fault;
  // A folder that already exists is no error, and the error_code overload reports a failure here
  // instead of throwing.
  std::filesystem::create_directories(command.folder, fault);
  if (fault) {
    err << "sounds: cannot make " << command.folder.string() << ": " << fault.message() << '\n';
    return kCannotWrite;
  }
  for (int index : library.BuildIndices()) {
    for (const ObjectContent& object : library.Scene(index)->objects) {
      if (!object.audio) continue;
      // The build index keeps objects of the same name in different scenes apart: "bell" in scene
      // 3 becomes 3-bell.wav.
      const std::filesystem::path file = command.folder / (std::to_string(index) + "-" + object.name + ".wav");
      std::string error;
      // Both calls need the same rate, or the sound would play at the wrong speed and pitch.
      if (!WriteWav(file, SynthesizeClip(object.audio->clip, kSampleRate), kSampleRate, error)) {
        err << "sounds: " << error << '\n';
        return kCannotWrite;
      }
      out << file.string() << '\n';
    }
  }
  return 0;
}

}  // namespace hangar::app
