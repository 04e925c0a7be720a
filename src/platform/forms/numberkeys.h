#pragma once
// A box that takes only the keys of a number. A message raised when the focus
// leaves a box with a bad number meets the keys typed on into the next field
// and loses them; refusing the characters as they are typed leaves nothing bad
// to report. Digits, the comma, the point and the minus are taken; a blank is
// refused and ignored ("1 500" is 1500); any other character ends the number:
// it and every character after it are refused until the user edits the box
// again (Backspace, Delete) or comes back to it, so "80 m3" leaves 80, not 803.
// A refused key beeps. Pasted or program-written text is not filtered.
class QLineEdit;

namespace ui {

void acceptNumberKeysOnly(QLineEdit* box);

}  // namespace ui
