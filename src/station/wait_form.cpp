#include "station/wait_form.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "net/commands.h"

namespace talum {
namespace {

// An open book, drawn so the program needs no picture file.
QPixmap BookPicture() {
  QPixmap picture(WaitAnimation::kPictureWidth, 41);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(40, 60, 120), 2));
  painter.setBrush(QColor(235, 240, 250));
  painter.drawPolygon(QPolygon({{4, 8}, {31, 4}, {31, 37}, {4, 34}}));
  painter.drawPolygon(QPolygon({{61, 8}, {34, 4}, {34, 37}, {61, 34}}));
  painter.setPen(QPen(QColor(120, 130, 160), 1));
  for (int y = 12; y <= 28; y += 5) {
    painter.drawLine(9, y, 27, y - 2);
    painter.drawLine(38, y - 2, 56, y);
  }
  return picture;
}

WindowRect RectOf(const QRect& rect) { return {rect.left(), rect.top(), rect.width(), rect.height()}; }

}  // namespace

TWaitForm::TWaitForm(ExchangeEngine& engine, TransportTimeouts timeouts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      engine_(engine),
      transport_(timeouts) {
  setObjectName("WaitForm");
  setWindowTitle("Ожидание ответа от сервера");
  setFixedSize(WaitAnimation::kWidth, WaitAnimation::kHeight);

  auto* stage = new QWidget(this);
  stage->setFixedHeight(45);
  AnimatePicture = new QLabel(stage);
  AnimatePicture->setObjectName("AnimatePicture");
  AnimatePicture->setPixmap(BookPicture());
  AnimatePicture->setGeometry(WaitAnimation::kPictureMargin, 2, WaitAnimation::kPictureWidth, 41);

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  ProgressBar = new QProgressBar(panel);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setRange(0, WaitAnimation::kProgressMax);
  ProgressBar->setTextVisible(false);
  auto* panel_layout = new QVBoxLayout(panel);
  panel_layout->setContentsMargins(4, 4, 4, 4);
  panel_layout->addWidget(ProgressBar);

  BitBtnWait = new QPushButton("Прервать", this);
  BitBtnWait->setObjectName("BitBtnWait");
  BitBtnWait->setAutoDefault(false);
  connect(BitBtnWait, &QPushButton::clicked, this, &TWaitForm::BitBtnWaitClick);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->addWidget(stage);
  layout->addWidget(panel);
  layout->addWidget(BitBtnWait, 0, Qt::AlignHCenter);

  TimerWait.setInterval(WaitAnimation::kTickMs);
  connect(&TimerWait, &QTimer::timeout, this, &TWaitForm::TimerWaitTimer);
  SetKeepAliveMinutes(15);
  connect(&TimerNoOperation, &QTimer::timeout, this, &TWaitForm::TimerNoOperationTimer);

  transport_.SetWaitHooks([this] { WaitStarted(); }, [this] { WaitEnded(); });
  engine_.SetEventLoopTransport(&transport_);
  engine_.SetObserver(this);
}

TWaitForm::~TWaitForm() {
  engine_.SetEventLoopTransport(nullptr);
  engine_.SetObserver(nullptr);
}

void TWaitForm::SetKeepAliveMinutes(int minutes) {
  // A timer interval is an int of milliseconds; a longer spell is a day.
  constexpr int kLongestMinutes = 24 * 60;
  if (minutes <= 0) {
    TimerNoOperation.stop();
    TimerNoOperation.setInterval(0);
    return;
  }
  TimerNoOperation.setInterval(std::min(minutes, kLongestMinutes) * 60000);
}

void TWaitForm::WaitStarted() {
  saved_window_ = QApplication::activeWindow();
  saved_focus_ = saved_window_ ? saved_window_->focusWidget() : nullptr;
  disabled_saved_ = false;
  if (saved_window_ && saved_window_ != this && saved_window_->isEnabled()) {
    saved_window_->setEnabled(false);
    disabled_saved_ = true;
  }
  QScreen* screen = saved_window_ ? saved_window_->screen() : QApplication::primaryScreen();
  const WindowRect screen_rect = screen ? RectOf(screen->availableGeometry()) : WindowRect{0, 0, 640, 480};
  const WindowRect owner = saved_window_ ? RectOf(saved_window_->frameGeometry()) : WindowRect{};
  animation_.Start(saved_window_ ? &owner : nullptr, screen_rect);
  ProgressBar->setValue(0);
  AnimatePicture->move(animation_.PictureLeft(), AnimatePicture->y());
  QApplication::setOverrideCursor(Qt::BusyCursor);
  TimerWait.start();
}

void TWaitForm::WaitEnded() {
  TimerWait.stop();
  hide();
  ProgressBar->setValue(0);
  QApplication::restoreOverrideCursor();
  if (disabled_saved_ && saved_window_) {
    saved_window_->setEnabled(true);
    // The control that had the focus takes it again, so the keys go on where
    // they were typed; the window itself only when that control is gone.
    if (saved_focus_ && saved_focus_->window() == saved_window_ && saved_focus_->isVisible() &&
        saved_focus_->isEnabled()) {
      saved_focus_->setFocus(Qt::OtherFocusReason);
    } else if (saved_window_->isActiveWindow()) {
      saved_window_->setFocus();
    }
  }
  disabled_saved_ = false;
  saved_window_.clear();
  saved_focus_.clear();
}

void TWaitForm::TimerWaitTimer() {
  if (animation_.Tick()) {
    const WindowRect where = animation_.Geometry();
    move(where.left, where.top);
    show();
    raise();
    ++times_shown_;
  }
  if (animation_.Shown()) {
    AnimatePicture->move(animation_.PictureLeft(), AnimatePicture->y());
    ProgressBar->setValue(animation_.Progress());
  }
}

void TWaitForm::BitBtnWaitClick() {
  if (!transport_.Waiting()) return;
  transport_.SendAbortMessage(engine_.AbortMessageText());
  if (engine_.CountAbortClick()) {
    TimerWait.stop();
    ProgressBar->setValue(0);
    transport_.EndWaitAsLost();
  }
}

void TWaitForm::reject() { BitBtnWaitClick(); }

void TWaitForm::TimerNoOperationTimer() {
  AnswerList ignored;
  NoOperation(engine_, ignored);  // returns at once while another command runs
}

void TWaitForm::AttemptStarted() {
  if (TimerNoOperation.interval() > 0) TimerNoOperation.start();
}

void TWaitForm::TerminationRequested() { emit terminationRequested(); }

}  // namespace talum
