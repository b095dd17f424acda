/*
 * Finds the media module on the first request and keeps the outcome, success or failure, for the
 * rest of the process. Symbols already loaded are tried first, then the shared library in the
 * executable's folder.
 */
#include "platform/media/media_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace dvz {
namespace {

// The folder of the running executable, where the build puts the module beside it.
std::string executableFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // An unreadable link gives an empty folder, so open() then tries "/libdevize_media.so" and
  // reports that path in its failure.
  return error ? std::string() : self.parent_path().string();
}

struct Opened {
  MediaModule* module = nullptr;
  std::string failure;
};

Opened open() {
  Opened opened;
  // A program linked with the module (the tests may be) already holds it.
  auto entry = reinterpret_cast<MediaModuleEntry>(dlsym(RTLD_DEFAULT, kMediaModuleEntry));
  if (entry == nullptr) {
    const std::string path = executableFolder() + "/" + kMediaModuleFileName;
    // The handle is not kept or closed: the module's code lives in this library and must stay
    // mapped.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      // dlerror() can return null, which must not be appended to a string.
      const char* why = dlerror();
      opened.failure = "cannot load the media module " + path + ": " + (why ? why : "unknown");
      return opened;
    }
    entry = reinterpret_cast<MediaModuleEntry>(dlsym(library, kMediaModuleEntry));
    if (entry == nullptr) {
      opened.failure = path + " is not the media module: it has no " + kMediaModuleEntry;
      return opened;
    }
  }
  opened.module = entry();
  if (opened.module == nullptr) opened.failure = "the media module gave no libraries";
  return opened;
}

}  // namespace

MediaModule* mediaModule(std::string* error) {
  // The static initialiser runs once, even with several first callers, so a failed load is not
  // retried and the console line is not repeated.
  static const Opened opened = [] {
    Opened first = open();
    if (!first.module) std::fprintf(stderr, "devizevivod: %s\n", first.failure.c_str());
    return first;
  }();
  if (!opened.module && error != nullptr) *error = opened.failure;
  return opened.module;
}

}  // namespace dvz
