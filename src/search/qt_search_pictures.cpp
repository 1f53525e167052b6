/*
 * Draws the search panels' small pictures in code instead of loading them from files. Each public
 * function passes a lambda to Painted, which gives it an antialiased painter on a transparent
 * square and returns the finished pixmap. Strokes use LinePen, which has round caps and joins, and
 * arrows come from Arrow, which draws a shaft and two barbs. Every picture except the mark uses
 * the fixed 16-pixel square kSize; MarkPicture takes its size and scales each coordinate by it.
 * The three shared colours keep see, use and descriptor arrows alike from one picture to the next.
 */
#include "search/qt_search_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace talum {
namespace {

// Side in pixels of every picture except the mark. The coordinates below are written for this
// square and are not scaled from it, so changing it alone would shift the drawings.
constexpr int kSize = 16;

const QColor kSeeColour(0, 90, 200);
const QColor kDescriptorColour(150, 30, 30);
const QColor kUseColour(0, 120, 40);

// The width is fractional so that the thin strokes below, such as 1.6 or 1.8 pixels, keep their
// weight. Round caps keep the short ends of ticks and barbs from looking square.
QPen LinePen(const QColor& colour, qreal width) {
  QPen pen(colour);
  pen.setWidthF(width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// A picture painted by `draw` on a transparent square.
template <typename Draw>
QPixmap Painted(int size, Draw draw) {
  QPixmap picture(size, size);
  // A pixmap made with a size has undefined contents, so it is filled with transparency before
  // anything is drawn.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter);
  return picture;
}

// An arrow from `from` to `to` with a head of `head` pixels.
void Arrow(QPainter& painter, QPointF from, QPointF to, qreal head) {
  painter.drawLine(from, to);
  // The shaft is taken backwards, from the tip to the tail, so its angle points back along the
  // arrow. Shortening it to `head` and turning it 40 degrees each way gives the two barbs from the
  // tip. For example, from (3,9) to (13,9) the reversed shaft points left, and each barb is 4.5
  // pixels long and leans up-left or down-left from (13,9).
  const QLineF shaft(to, from);
  QLineF side = shaft;
  side.setLength(head);
  side.setAngle(shaft.angle() + 40);
  painter.drawLine(side);
  side.setAngle(shaft.angle() - 40);
  painter.drawLine(side);
}

}  // namespace

QPixmap MarkPicture(int size) {
  return Painted(size, [size](QPainter& painter) {
    // The pen width and every point are fractions of `size`. At 16 pixels the pen is about 2.7
    // pixels wide and the tick starts near (2.9, 8.8).
    painter.setPen(LinePen(QColor(0, 128, 0), size / 6.0));
    QPainterPath tick;
    tick.moveTo(size * 0.18, size * 0.55);
    tick.lineTo(size * 0.42, size * 0.78);
    tick.lineTo(size * 0.84, size * 0.22);
    painter.drawPath(tick);
  });
}

QIcon SeeAlsoPicture() {
  return QIcon(Painted(kSize, [](QPainter& painter) {
    painter.setPen(LinePen(kSeeColour, 2.0));
    // A short vertical stroke followed by an arrow to the right, which together make the bent
    // arrow.
    painter.drawLine(QPointF(3, 3), QPointF(3, 9));
    Arrow(painter, QPointF(3, 9), QPointF(13, 9), 4.5);
  }));
}

QPixmap RubricStatePicture(RubricState state) {
  return Painted(kSize, [state](QPainter& painter) {
    painter.setPen(LinePen(QColor(90, 90, 90), 1.0));
    // A leaf gets the page and returns early. Any other state gets the box with a minus, and only
    // kClosed adds the vertical stroke that turns it into a plus.
    if (state == RubricState::kLeaf) {
      // A page with its corner turned down.
      QPainterPath page;
      // Half-pixel coordinates with a 1-pixel pen put each outline on whole pixels, so the
      // antialiasing does not blur it.
      page.moveTo(3.5, 1.5);
      page.lineTo(9.5, 1.5);
      page.lineTo(12.5, 4.5);
      page.lineTo(12.5, 14.5);
      page.lineTo(3.5, 14.5);
      page.closeSubpath();
      painter.setBrush(Qt::white);
      painter.drawPath(page);
      painter.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
      painter.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
      painter.setPen(LinePen(QColor(150, 150, 150), 1.0));
      for (const qreal y : {7.5, 9.5, 11.5}) painter.drawLine(QPointF(5.5, y), QPointF(10.5, y));
      return;
    }
    painter.setBrush(QColor(250, 250, 250));
    painter.drawRect(QRectF(2.5, 2.5, 11, 11));
    painter.setPen(LinePen(QColor(30, 30, 30), 1.6));
    painter.drawLine(QPointF(5, 8), QPointF(11, 8));
    if (state == RubricState::kClosed) painter.drawLine(QPointF(8, 5), QPointF(8, 11));
  });
}

QIcon FragmentSearchPicture() {
  return QIcon(Painted(kSize, [](QPainter& painter) {
    painter.setPen(LinePen(QColor(60, 60, 60), 1.8));
    painter.setBrush(QColor(220, 235, 255));
    // The lens is the filled circle, and the thicker diagonal from its lower right is the handle.
    painter.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    painter.setPen(LinePen(QColor(60, 60, 60), 2.6));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
  }));
}

QPixmap TickPicture(bool ticked) {
  return Painted(kSize, [ticked](QPainter& painter) {
    painter.setPen(LinePen(QColor(90, 90, 90), 1.0));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    // An unticked cell keeps the empty box.
    if (!ticked) return;
    painter.setPen(LinePen(QColor(0, 128, 0), 2.4));
    QPainterPath tick;
    tick.moveTo(4, 8.5);
    tick.lineTo(7, 11.5);
    tick.lineTo(12.5, 4);
    painter.drawPath(tick);
  });
}

// Every case draws on the same transparent square, and kNone draws nothing. An empty kind
// therefore still takes up the same room beside the text. kSeeReference and kUse draw the same
// arrow and differ only in its colour.
QPixmap RowKindPicture(KindPicture kind) {
  return Painted(kSize, [kind](QPainter& painter) {
    switch (kind) {
      case KindPicture::kHeadingWithReferences:
        // A card with an arrow going out of it.
        painter.setPen(LinePen(QColor(90, 90, 90), 1.0));
        painter.setBrush(QColor(255, 250, 220));
        painter.drawRect(QRectF(1.5, 2.5, 9, 11));
        painter.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
        painter.drawLine(QPointF(3.5, 9), QPointF(8.5, 9));
        painter.setPen(LinePen(kSeeColour, 1.8));
        Arrow(painter, QPointF(8, 11), QPointF(14.5, 11), 3.5);
        break;
      case KindPicture::kSeeReference:
      case KindPicture::kUse:
        painter.setPen(LinePen(kind == KindPicture::kUse ? kUseColour : kSeeColour, 2.0));
        Arrow(painter, QPointF(2, 8), QPointF(14, 8), 5);
        break;
      case KindPicture::kUseTogether:
        painter.setPen(LinePen(kUseColour, 2.0));
        Arrow(painter, QPointF(2, 11), QPointF(14, 11), 4.5);
        painter.drawLine(QPointF(5, 1.5), QPointF(5, 7.5));
        painter.drawLine(QPointF(2, 4.5), QPointF(8, 4.5));
        break;
      case KindPicture::kUseRelated:
        painter.setPen(LinePen(kUseColour, 2.0));
        Arrow(painter, QPointF(8, 8), QPointF(14, 8), 4.5);
        Arrow(painter, QPointF(8, 8), QPointF(2, 8), 4.5);
        break;
      case KindPicture::kBroader:
        painter.setPen(LinePen(kDescriptorColour, 2.0));
        Arrow(painter, QPointF(8, 14), QPointF(8, 2), 5);
        break;
      case KindPicture::kNarrower:
        painter.setPen(LinePen(kDescriptorColour, 2.0));
        Arrow(painter, QPointF(8, 2), QPointF(8, 14), 5);
        break;
      case KindPicture::kBroaderAndNarrower:
        painter.setPen(LinePen(kDescriptorColour, 2.0));
        Arrow(painter, QPointF(4.5, 14), QPointF(4.5, 2), 4);
        Arrow(painter, QPointF(11.5, 2), QPointF(11.5, 14), 4);
        break;
      case KindPicture::kBareNonDescriptor:
        painter.setPen(LinePen(QColor(120, 120, 120), 1.5));
        painter.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        break;
      case KindPicture::kNone:
        break;
    }
  });
}

}  // namespace talum
