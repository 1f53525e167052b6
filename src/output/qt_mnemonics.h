#pragma once
// Mnemonics for a dialog's captions, which come from the message file and so
// carry no "&" of their own: each label and button gets the first letter of its
// caption that no earlier one of the list has taken (Alt and the letter then
// reaches it). Captions that already hold a mnemonic keep it.

#include <initializer_list>

class QWidget;

namespace talum {

// Labels (QLabel, which reach their buddy) and buttons (QAbstractButton).
void AddMnemonics(std::initializer_list<QWidget*> controls);

}  // namespace talum
