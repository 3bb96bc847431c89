// Shared by the fuzz targets: each runs in a private empty folder that is
// also the game's program folder, and hands every input to the game's own
// reader as the file that reader opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QString>
#include <QtGlobal>

#include "game/Procs.h"
#include "platform/vcl/TestSupport.h"

namespace fuzz {

// Makes the private folder, enters it and makes it AppDir. Qt and SDL run
// without a display or a sound device.
inline void EnterWorkFolder() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string tmpl = (std::filesystem::temp_directory_path() / "lexaro-fuzz-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", buf.data(), 1);
  std::filesystem::current_path(buf.data());
  std::filesystem::create_directories("DICT");
  std::filesystem::create_directories("MEDIA");
  AppDir = buf.data();
  // The folder goes when the run ends, findings or not.
  static const std::string dir = buf.data();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
}

// The offscreen window system's notes on every window shown ("does not
// support raise()") would fill the logs; errors still show.
inline void QuietWindowSystem() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
  });
}

// For the readers that show what they read: the work folder, the window
// library started offscreen.
inline void EnterWorkFolderWithWindows() {
  EnterWorkFolder();
  vcl::test::InitHeadless();
  QuietWindowSystem();
}

inline void WriteBytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out.flush()) {
    std::perror(path.c_str());
    std::abort();
  }
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A broken promise of a reader: reported like a crash, so libFuzzer keeps
// the input.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

}  // namespace fuzz
