#pragma once
// Refuses, where it is typed or pasted, a character that code page 932 cannot hold (the
// files of the system could not keep it); a tip beside the box names the character.
class QLineEdit;
class QPlainTextEdit;
class QWidget;

void RefuseUnmappable(QLineEdit* edit);
void RefuseUnmappable(QPlainTextEdit* edit);
// Every text box of the window: its line edits without a validator of their own and its
// plain text boxes.
void RefuseUnmappableIn(QWidget* window);
