/*
 * Shows the workstation's questions and notices as application-modal QMessageBox dialogs, turning
 * the prompt icon into a box icon and UTF-8 views into QString.
 */
#include "station/qt_message_prompt.h"

#include <QApplication>
#include <QMessageBox>

namespace talum {
namespace {

QMessageBox::Icon BoxIcon(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::kQuestion:
      return QMessageBox::Question;
    case PromptIcon::kExclamation:
      return QMessageBox::Warning;
    case PromptIcon::kError:
    // Error and stop both show the critical icon.
    case PromptIcon::kStop:
      return QMessageBox::Critical;
    case PromptIcon::kInformation:
      return QMessageBox::Information;
  }
  // Reached only for a value outside the listed icons.
  return QMessageBox::NoIcon;
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int Show(std::string_view caption, std::string_view text, PromptIcon icon,
         QMessageBox::StandardButtons buttons) {
  QMessageBox box(BoxIcon(icon), FromUtf8(caption), FromUtf8(text), buttons,
                  QApplication::activeWindow());
  // Blocks input to every window of the program until the box is answered.
  box.setWindowModality(Qt::ApplicationModal);
  return box.exec();
}

}  // namespace

bool QtMessagePrompt::AskYesNo(std::string_view caption, std::string_view text, PromptIcon icon) {
  // Any result but Yes, closing the box included, gives false.
  return Show(caption, text, icon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtMessagePrompt::Tell(std::string_view caption, std::string_view text, PromptIcon icon) {
  Show(caption, text, icon, QMessageBox::Ok);
}

}  // namespace talum
