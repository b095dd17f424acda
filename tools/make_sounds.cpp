// Writes the application's own sounds into the resource folder given as the only argument.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/app_sounds.h"
#include "platform/media/audio_file.h"

// Synthesizes each sound at 44100 Hz and encodes it as MP3, making the folder first if needed. A
// wrong argument count exits with 2; the first failed write exits with 1 and leaves the files
// already written in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const dvz::AppSound& sound : dvz::appSounds()) {
    const std::string path = (folder / (sound.name + "." + sound.type)).string();
    std::string error;
    if (!dvz::writeAudioFile(path, dvz::AudioFileKind::Mp3, dvz::synthesizeAppSound(sound, 44100),
                             1, 128000, &error)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}
