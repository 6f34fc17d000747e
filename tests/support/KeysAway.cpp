// A window manager that acts at once, for the real program under X without one (LD_PRELOAD, in
// scripts/wmkeys.sh), while the file that QXMOK_KEYS_AWAY names holds another program's window id:
// a window of the program that shows gets the keyboard unless it asks to show without it, and one
// that has the keyboard and goes hands it to the other program's window, unless it is modal (the
// window it is modal to has it back). A real window manager does so a moment later, if at all.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// The other program's window; none without the file.
xcb_window_t told() {
  const char* path = std::getenv("QXMOK_KEYS_AWAY");
  FILE* file = path ? std::fopen(path, "r") : nullptr;
  if (!file) return XCB_NONE;
  unsigned long id = XCB_NONE;
  if (std::fscanf(file, "%lu", &id) != 1) id = XCB_NONE;
  std::fclose(file);
  return xcb_window_t(id);
}

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(x, xcb_intern_atom(x, false, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
  std::free(reply);
  return atom;
}

// The values of the window's 32-bit property; none where it has none.
std::vector<uint32_t> property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(x, xcb_get_property(x, false, window, name, type, 0, 64), nullptr);
  std::vector<uint32_t> values;
  if (reply && reply->format == 32) {
    const auto* held = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.assign(held, held + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return values;
}

// Whether the window is shown, and whether a window manager would manage it (not a tool tip's or a
// menu's window, which it never gives the keyboard).
struct Seen {
  bool shown = false, managed = false;
};
Seen seen(xcb_connection_t* x, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr);
  Seen seen;
  if (reply) seen = {reply->map_state == XCB_MAP_STATE_VIEWABLE, !reply->override_redirect};
  std::free(reply);
  return seen;
}

bool hasKeys(xcb_connection_t* x, xcb_window_t window) {
  xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
  const bool has = focus && focus->focus == window;
  std::free(focus);
  return has;
}

void giveKeys(xcb_connection_t* x, xcb_window_t window) {
  xcb_set_input_focus(x, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
}

using Call = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t);
Call real(const char* name) { return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name)); }

// Where the keyboard goes from a window that has it and goes: a modal window's owner, if shown; else
// the other program's window.
xcb_window_t keysFrom(xcb_connection_t* x, xcb_window_t window, xcb_window_t other) {
  const std::vector<uint32_t> states = property(x, window, atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM);
  if (std::find(states.begin(), states.end(), atom(x, "_NET_WM_STATE_MODAL")) == states.end()) return other;
  const std::vector<uint32_t> owner = property(x, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
  return !owner.empty() && seen(x, owner[0]).shown ? owner[0] : XCB_NONE;
}

xcb_void_cookie_t goes(Call call, xcb_connection_t* x, xcb_window_t window) {
  const xcb_window_t other = told();
  const xcb_window_t to = other != XCB_NONE && hasKeys(x, window) ? keysFrom(x, window, other) : XCB_NONE;
  const xcb_void_cookie_t done = call(x, window);
  if (to != XCB_NONE) giveKeys(x, to);
  return done;
}

} // namespace

extern "C" xcb_void_cookie_t xcb_map_window(xcb_connection_t* x, xcb_window_t window) {
  static const Call map = real("xcb_map_window");
  const xcb_void_cookie_t done = map(x, window);
  if (told() == XCB_NONE || !seen(x, window).managed) return done;
  const std::vector<uint32_t> time = property(x, window, atom(x, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL);
  if (time.empty() || time[0] != 0) giveKeys(x, window);
  return done;
}

extern "C" xcb_void_cookie_t xcb_unmap_window(xcb_connection_t* x, xcb_window_t window) {
  static const Call unmap = real("xcb_unmap_window");
  return goes(unmap, x, window);
}

extern "C" xcb_void_cookie_t xcb_destroy_window(xcb_connection_t* x, xcb_window_t window) {
  static const Call destroy = real("xcb_destroy_window");
  return goes(destroy, x, window);
}
