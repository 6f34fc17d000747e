// Holds the real program still as one of its windows hides, for the scripts that drive it under X
// (LD_PRELOAD, in scripts/wmkeys.sh): while the file that QXMOK_HOLD_AT_HIDE names holds a window's
// title, the program stops itself (SIGSTOP) right after it asks the X server to hide a window of
// that title; the script goes on with it (SIGCONT) once it has done what the user does meanwhile.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <xcb/xcb.h>

namespace {

// The title the file holds; none without it.
std::string told() {
  const char* path = std::getenv("QXMOK_HOLD_AT_HIDE");
  std::string title;
  if (path) std::getline(std::ifstream(path), title);
  return title;
}

std::string titleOf(xcb_connection_t* x, xcb_window_t window) {
  static const char names[][16] = {"_NET_WM_NAME", "UTF8_STRING"};
  xcb_atom_t atoms[2];
  for (int i = 0; i < 2; ++i) {
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, false, std::strlen(names[i]), names[i]), nullptr);
    atoms[i] = atom ? atom->atom : XCB_NONE;
    std::free(atom);
  }
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(x, xcb_get_property(x, false, window, atoms[0], atoms[1], 0, 256), nullptr);
  std::string title;
  if (reply)
    title.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
  std::free(reply);
  return title;
}

} // namespace

extern "C" xcb_void_cookie_t xcb_unmap_window(xcb_connection_t* x, xcb_window_t window) {
  static const auto unmap =
      reinterpret_cast<xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t)>(::dlsym(RTLD_NEXT, "xcb_unmap_window"));
  const xcb_void_cookie_t done = unmap(x, window);
  const std::string title = told();
  if (!title.empty() && titleOf(x, window) == title) {
    xcb_flush(x);
    std::raise(SIGSTOP);
  }
  return done;
}
