#pragma once
// Loading and unloading the MDI child windows the program keeps one of: created on first use,
// placed by the main window in its MDI frame and loaded; unloaded with that frame.
#include "entry/ui/EntryHooks.h"
#include "route/RosHooks.h"

#include <QPointer>
#include <QWidget>

// The window in the slot, created and loaded when there is none.
template <typename W>
W& LoadChild(QPointer<W>& slot) {
  if (!slot) {
    slot = new W();
    CallHook(EntryHook().Place, static_cast<QWidget*>(slot.data()));
    slot->attachFrame();
    slot->Form_Load();
  }
  return *slot;
}

// Unloads the window in the slot, if any, with its frame.
template <typename W>
void UnloadChild(QPointer<W>& slot) {
  if (!slot) return;
  slot->Form_Unload();
  delete slot->frame();
  slot = nullptr;
}
