// Kestrune: finds, under a folder, the files whose contents hold a text.
#include <windows.h>
#include <objbase.h>

#include "window/main_window.h"

namespace {

// The folder dialog needs a single-threaded apartment for the whole run.
class ComApartment {
 public:
  ComApartment() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (initialised_) CoUninitialize();
  }

 private:
  bool initialised_;
};

}  // namespace

// The command line and the show state are ignored; the exit code is always 0.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // A long search takes no message; Windows would cover the window with a
  // "not responding" ghost that hides its rows and takes Escape away.
  DisableProcessWindowsGhosting();
  const ComApartment com;
  createMainWindow();
  runMainWindow();
  return 0;
}
