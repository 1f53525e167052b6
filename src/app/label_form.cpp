/*
 * Builds the splash and about dialog: a painted shelf picture, title and name labels with "@N"
 * texts, and a version label. The labels are localised on the first show. ShowAbout fills and
 * shows the version label only for the length of its modal loop. The about_ flag, set only around
 * that loop, is what lets a mouse press close the dialog.
 */
#include "app/label_form.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "station/qt_window_passes.h"
#include "talum_revision.h"

namespace talum {
namespace {

// Catalogue numbers of the words that come before the version and before the source revision in
// VersionText.
constexpr int kVersionMessage = 1507;
constexpr int kRevisionMessage = 1508;

// A shelf of books, drawn so the program needs no picture file.
QPixmap ShelfPicture() {
  QPixmap picture(260, 90);
  picture.fill(QColor(245, 242, 232));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colours[] = {{150, 40, 40}, {40, 80, 140}, {60, 120, 70}, {170, 120, 40}, {90, 60, 120}};
  int left = 20;
  for (int i = 0; i < 12; ++i) {
    // Widths run from 12 to 20 and heights from 55 to 74; for example i=1 gives width 19 and
    // height 68. Each spine stands on y=80. The twelve books with 3-pixel gaps end at x=248,
    // inside the 260-pixel picture.
    const int width = 12 + (i * 7) % 9;
    const int height = 55 + (i * 13) % 20;
    painter.setBrush(colours[i % 5]);
    painter.setPen(QPen(QColor(40, 30, 20), 1));
    painter.drawRect(left, 80 - height, width, height);
    left += width + 3;
  }
  painter.setPen(QPen(QColor(90, 60, 30), 4));
  painter.drawLine(10, 82, 250, 82);
  return picture;
}

}  // namespace

TLabelForm::TLabelForm(const MessageCatalogue& catalogue, const QString& font_face, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint), catalogue_(catalogue), font_face_(font_face) {
  setObjectName("LabelForm");
  Picture = new QLabel(this);
  Picture->setPixmap(ShelfPicture());
  Picture->setAlignment(Qt::AlignCenter);
  TitleLabel = new QLabel("@241", this);
  TitleLabel->setObjectName("TitleLabel");
  TitleLabel->setAlignment(Qt::AlignCenter);
  QFont title = TitleLabel->font();
  title.setPointSize(16);
  title.setBold(true);
  TitleLabel->setFont(title);
  NameLabel = new QLabel("@3", this);
  NameLabel->setObjectName("NameLabel");
  NameLabel->setAlignment(Qt::AlignCenter);
  VersionLabel = new QLabel(this);
  VersionLabel->setObjectName("VersionLabel");
  VersionLabel->setAlignment(Qt::AlignCenter);
  VersionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  VersionLabel->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Picture);
  layout->addWidget(TitleLabel);
  layout->addWidget(NameLabel);
  layout->addWidget(VersionLabel);
  setStyleSheet("TLabelForm { background: rgb(245, 242, 232); border: 1px solid rgb(90, 60, 30); }");
}

void TLabelForm::showEvent(QShowEvent* event) {
  // Localisation and the font pass run once, on the first show, after every label exists; later
  // shows skip them.
  if (!localised_) {
    localised_ = true;
    LocaliseWindow(this, catalogue_);
    ApplyFontFace(this, font_face_);
  }
  QDialog::showEvent(event);
}

QString TLabelForm::VersionText() const {
  return QString::fromStdString(catalogue_.Message(kVersionMessage) + " " + TALUM_VERSION + ", " +
                                catalogue_.Message(kRevisionMessage) + " " + TALUM_SOURCE_REVISION);
}

void TLabelForm::ShowAbout() {
  about_ = true;
  VersionLabel->setText(VersionText());
  VersionLabel->show();
  exec();
  // Hidden again once exec returns, so a later show of the splash has no version line.
  VersionLabel->hide();
  about_ = false;
}

void TLabelForm::mousePressEvent(QMouseEvent* event) {
  // accept ends the exec loop that ShowAbout started; the base handler still runs afterwards.
  if (about_) accept();
  QDialog::mousePressEvent(event);
}

}  // namespace talum
