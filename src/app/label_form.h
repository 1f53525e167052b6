#pragma once
// The splash window `TLabelForm`: shown while the program starts and closed at
// the end of the start sequence; shown again, modally, as the about box, which
// a click anywhere (or Esc) closes; the about box also names the version and
// the source revision of the build.

#include <QDialog>

#include "station/message_catalogue.h"

class QLabel;

namespace talum {

class TLabelForm : public QDialog {
  Q_OBJECT

 public:
  TLabelForm(const MessageCatalogue& catalogue, const QString& font_face, QWidget* parent = nullptr);

  // The about box: modal until a click.
  void ShowAbout();
  // "Версия V, ревизия исходного текста R" (the about box's last line).
  QString VersionText() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  const MessageCatalogue& catalogue_;
  QString font_face_;
  bool localised_ = false;
  bool about_ = false;

  QLabel* Picture;
  QLabel* TitleLabel;
  QLabel* NameLabel;
  QLabel* VersionLabel;  // shown in the about box only
};

}  // namespace talum
