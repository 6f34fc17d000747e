#include "route/common/ui/X11Keys.h"

#include <QGuiApplication>
#include <QSet>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using Owned = std::unique_ptr<Reply, FreeReply>;

// The window's parent; none for the root or a window that is gone.
xcb_window_t parentOf(xcb_connection_t* x, xcb_window_t window) {
  const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr));
  return tree ? tree->parent : XCB_NONE;
}

// The window the window manager names as its own; it holds the keyboard while no window has it.
xcb_window_t managerWindow(xcb_connection_t* x, xcb_window_t root) {
  static const char name[] = "_NET_SUPPORTING_WM_CHECK";
  const Owned<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, true, sizeof name - 1, name), nullptr));
  if (!atom || atom->atom == XCB_NONE) return XCB_NONE;
  const Owned<xcb_get_property_reply_t> held(xcb_get_property_reply(
      x, xcb_get_property(x, false, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
  if (!held || xcb_get_property_value_length(held.get()) != sizeof(xcb_window_t)) return XCB_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(held.get()));
}

} // namespace

std::optional<bool> X11KeysInAnotherProgram() {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* const x = x11 ? x11->connection() : nullptr;
  if (!x) return std::nullopt;
  const Owned<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
  if (!focus) return std::nullopt;
  const xcb_window_t keys = focus->focus;
  if (keys == XCB_NONE || keys == XCB_INPUT_FOCUS_POINTER_ROOT) return false;
  QSet<xcb_window_t> ours;
  for (const QWindow* window : QGuiApplication::allWindows())
    if (window->handle()) ours.insert(xcb_window_t(window->winId()));
  // A window of the program, or one inside it.
  for (xcb_window_t w = keys; w != XCB_NONE; w = parentOf(x, w))
    if (ours.contains(w)) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  if (keys == root || keys == managerWindow(x, root)) return false;
  // What the window manager put around one of the program's windows (its frame).
  for (const xcb_window_t window : ours)
    for (xcb_window_t w = parentOf(x, window); w != XCB_NONE; w = parentOf(x, w))
      if (w == keys) return false;
  return true;
}
