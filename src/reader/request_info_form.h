#pragma once
// The reader's orders window `TRequestInfoForm`: three pages (unserved orders,
// the reservation shelf, served and refused orders), a description pane showing
// the selected order in the order database's format, and the withdraw, refresh
// and close commands. Withdrawal works on the unserved page only. The lists and
// the withdrawal are reader/reader_orders.h.

#include <QDialog>

#include <string>

#include "reader/reader_orders.h"
#include "station/workstation.h"

class QPushButton;
class QTabWidget;
class QTableView;
class QTextBrowser;
class QToolButton;
class QUrl;

namespace talum {

class RowsModel;

class TRequestInfoForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRequestInfoForm(Workstation& workstation, QWidget* parent = nullptr);

  // Fills the pages for the reader of the visit and shows the window modally;
  // `typed` is the identifier typed in the registration window.
  void Open(const std::string& typed);
  // Searches the lists again.
  void Refresh();

  QTabWidget* pages() const { return RequestPageControl; }
  QTableView* grid(OrderState state) const { return grids_[static_cast<int>(state)]; }
  RowsModel* model(OrderState state) const { return models_[static_cast<int>(state)]; }
  QToolButton* withdrawButton() const { return RqstDeleteSpeedButton; }
  QToolButton* refreshButton() const { return RqstRefreshSpeedButton; }
  QPushButton* closeButton() const { return CloseBitBtn; }
  QTextBrowser* descriptionPane() const { return RqstInfoBrowser; }
  const ReaderOrders& orders() const { return orders_; }

 private:
  OrderState CurrentState() const;
  void PageChanged();
  void ShowDescription();
  void RqstDeleteSpeedButtonClick();
  void FollowLink(const QUrl& url);

  Workstation& workstation_;
  ReaderOrders orders_;
  QTabWidget* RequestPageControl;
  QTableView* grids_[3];
  RowsModel* models_[3];
  QToolButton* RqstDeleteSpeedButton;
  QToolButton* RqstRefreshSpeedButton;
  QPushButton* CloseBitBtn;
  QTextBrowser* RqstInfoBrowser;
};

}  // namespace talum
