#pragma once
// Guards what is typed or pasted into a text box for the files it goes into: a control
// character (ControlChars.h) becomes a blank at once, and a character that code page 932
// cannot hold (the files of the system could not keep it) is refused, a tip beside the box
// naming it.
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A box of one line: the line breaks that end a text (a copied spreadsheet cell ends with
// one) are dropped, every other control character becomes a blank, a CR LF pair one.
void GuardText(QLineEdit* edit);
// A box of several lines keeps its line breaks; its other control characters become blanks.
void GuardText(QPlainTextEdit* edit);
// Every text box of the window: its line edits without a validator of their own and its
// plain text boxes.
void GuardTextIn(QWidget* window);
