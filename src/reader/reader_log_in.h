#pragma once
// What the main window asks of the reader registration window. The window
// belongs to the reader services, which build on the main window's layer, so
// the main window knows it only through this.

#include "records/answer_list.h"

class QWidget;

namespace talum {

class ReaderLogIn {
 public:
  virtual ~ReaderLogIn() = default;

  // Shows the registration window in log-in mode and waits. True when a reader
  // passed the check: the workstation's reader state then holds that reader,
  // with a new identifier and stamp when the identifier changed.
  virtual bool LogInReader() = 0;
  // After the window ended otherwise: the current reader's identifier goes
  // back into it and through the full check again; true when it passes.
  virtual bool CheckCurrentReader() = 0;
  // The place menu of the reader database (pairs of lines in the single-byte
  // code page), fetched with the start files, for the confirmation of orders.
  virtual void SetPlaceMenu(const AnswerList& ansi_menu) = 0;
  // The window, for the inactivity check.
  virtual QWidget* Window() = 0;

  // Set while the window is up for something an idle reader may lose; the
  // inactivity check then closes it, and clears the flag before it asks a
  // reader to register again.
  bool reset_flag = false;
};

}  // namespace talum
