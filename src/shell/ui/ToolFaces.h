#pragma once
// The faces of the main window's tool-bar buttons.
#include <QIcon>
#include <QString>

// The icon of the button with this key (its text): the desktop theme's icon where the theme
// has one, otherwise one of the program's own; a null icon for an unknown key.
QIcon ToolFace(const QString& key);
