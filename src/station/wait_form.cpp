#include "station/wait_form.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "net/commands.h"
#include "station/qt_dialog_buttons.h"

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

// Input that would give the waiting window's owner a command: dropped.
bool IsPointerInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// Typing, moving about and the editing keys of a text field (Ctrl+A before a
// new word among them), which wait for the exchange's end; other keys with
// Ctrl, Alt or Meta are commands.
bool IsTypedKey(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return false;
  if (!(key.modifiers() & Qt::ControlModifier)) return true;
  for (const QKeySequence::StandardKey editing :
       {QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy,
        QKeySequence::Paste, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
        QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord}) {
    if (key.matches(editing)) return true;
  }
  return false;
}

}  // namespace

TWaitForm::TWaitForm(ExchangeEngine& engine, TransportTimeouts timeouts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      engine_(engine),
      transport_(timeouts) {
  setObjectName("WaitForm");
  // It leaves the keyboard where the reader types: keys go on to the window the
  // exchange started from, which holds them (Esc there is the abort button).
  setAttribute(Qt::WA_ShowWithoutActivating);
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

  BitBtnWait = NamedButton("Прервать", "BitBtnWait", this);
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
  if (saved_window_ && saved_window_ != this && saved_window_->isEnabled()) {
    // In place of disabling the window, which would drop what is typed into it.
    if (held_for_ != saved_window_) held_keys_.clear();
    held_for_ = saved_window_;
    if (!holding_input_) qApp->installEventFilter(this);
    holding_input_ = true;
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
  if (held_keys_.empty()) {
    StopHolding();
  } else {
    // Once the exchange has returned to the code that asked for it.
    QTimer::singleShot(0, this, &TWaitForm::ReplayHeldKeys);
  }
  saved_window_.clear();
}

void TWaitForm::StopHolding() {
  if (holding_input_) qApp->removeEventFilter(this);
  holding_input_ = false;
}

bool TWaitForm::eventFilter(QObject* watched, QEvent* event) {
  // Input only: other events also reach objects that are being destroyed.
  const QEvent::Type type = event->type();
  const bool keyboard = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
  if (!holding_input_ || !held_for_ || !(keyboard || IsPointerInput(type))) return false;
  // A control of the window, or the window's own surface when no control has the focus.
  auto* widget = qobject_cast<QWidget*>(watched);
  const bool held_window = widget ? widget->window() == held_for_ : watched == held_for_->windowHandle();
  if (!held_window) return false;
  if (IsPointerInput(type)) return true;
  if (type == QEvent::ShortcutOverride) {
    event->accept();  // taken here: no shortcut runs while the exchange does
    return true;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (key.key() == Qt::Key_Escape) {
    if (type == QEvent::KeyPress) BitBtnWaitClick();
  } else if (IsTypedKey(key)) {
    held_keys_.emplace_back(key.clone());
  }
  return true;
}

// In the order typed, each to the control that has the focus when its turn
// comes (a held Tab moves it on).
void TWaitForm::ReplayHeldKeys() {
  if (transport_.Waiting()) return;  // the exchange running now gives them at its end
  std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(held_keys_);
  held_keys_.clear();
  StopHolding();
  const QPointer<QWidget> window = held_for_;
  for (auto key = keys.begin(); key != keys.end() && window; ++key) {
    if (holding_input_) {
      // A key started an exchange, and what was typed during it waits: the
      // rest of these go first.
      held_keys_.insert(held_keys_.begin(), std::make_move_iterator(key), std::make_move_iterator(keys.end()));
      return;
    }
    QWidget* target = window->focusWidget() ? window->focusWidget() : window.data();
    QCoreApplication::sendEvent(target, key->get());
  }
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
