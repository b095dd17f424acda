/*
 * Finds and reads the program's text files, looking in the working folder before the resource
 * folder. findResource() builds on resolveResource() and turns a bare name that leads nowhere into
 * an error.
 */
#include "sim/resource_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/sim_error.h"

namespace dvz {

std::string readTextFile(const std::string& path, const std::string& what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SimError(path + ": cannot open the " + what + " (" + std::strerror(errno) + ")");
  // Checked separately because on some systems opening a folder succeeds and just the reading
  // fails.
  if (std::filesystem::is_directory(path)) {
    throw SimError(path + ": cannot read the " + what + " (it is a folder)");
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string resolveResource(const std::string& name, const std::string& folder,
                            const std::string& extension) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  // A name with a slash is returned even if nothing is there.
  if (fs::exists(name, ignored) || name.find('/') != std::string::npos) return name;
  fs::path candidate = fs::path(DEVIZE_RESOURCE_DIR) / folder / name;
  // Appends and does not replace: "ipad.v2" becomes "ipad.v2.json".
  if (candidate.extension() != extension) candidate += extension;
  return fs::exists(candidate, ignored) ? candidate.string() : name;
}

std::string findResource(const std::string& name, const std::string& folder,
                         const std::string& extension, const std::string& what) {
  namespace fs = std::filesystem;
  const std::string found = resolveResource(name, folder, extension);
  std::error_code ignored;
  // An unchanged name may mean success, so the file is looked for again before the error.
  if (found != name || fs::exists(name, ignored) || name.find('/') != std::string::npos) {
    return found;
  }
  fs::path candidate = fs::path(DEVIZE_RESOURCE_DIR) / folder / name;
  if (candidate.extension() != extension) candidate += extension;
  throw SimError(name + ": no such " + what + ": looked for " + name +
                 " in the working folder and for " + candidate.string());
}

}  // namespace dvz
