/*
 * Shows a reader's orders in a modal dialog: three tabs hold grids for unserved orders, the
 * reservation shelf and served or refused orders, above a pane with the selected order's
 * description. Open resets to the first tab and calls Refresh, which has ReaderOrders search again
 * and loads each state's cells into its RowsModel. Page and row changes call ShowDescription,
 * which formats the stored record of the current page's selected row. The delete button withdraws
 * the selected unserved order and refreshes. Links in the pane go to FollowLink, which may fetch a
 * file from the server.
 */
#include "reader/request_info_form.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "net/protocol.h"
#include "reader/order_messages.h"
#include "reader/order_pane_files.h"
#include "reader/qt_rows_model.h"
#include "records/text_functions.h"
#include "station/message_numbers.h"
#include "station/profile_keys.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/work_folder.h"

namespace talum {
namespace {

constexpr int kServerFileKind = 3;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

TRequestInfoForm::TRequestInfoForm(Workstation& workstation, QWidget* parent)
    : QDialog(parent), workstation_(workstation), orders_(workstation) {
  setObjectName("RequestInfoForm");
  auto message = [this](int n) { return Text(workstation_.Message(n)); };
  // Tab i shows OrderState i, because CurrentState and rows() cast between the two. The leading
  // "№" column comes before the order's cells, which fill columns 1 onward.
  const QStringList headers[3] = {
      {"№", message(190), message(191), message(192), message(193), message(194)},
      {"№", Text(kReservedHeader), message(196), message(193), Text(kReservationDateHeader), message(194),
       message(556)},
      {"№", message(191), message(196), message(193), message(197) + Text(kRefusalDateSuffix), message(194)},
  };
  const QString page_names[3] = {message(102), Text(kReservationShelf), message(103)};
  const char* grid_names[3] = {"UnServedStringGrid", "ReservStringGrid", "ServedStringGrid"};
  RequestPageControl = new QTabWidget(this);
  RequestPageControl->setObjectName("RequestPageControl");
  RequestPageControl->setAccessibleName(QStringLiteral("Заказы по состоянию"));
  for (int i = 0; i < 3; ++i) {
    models_[i] = new RowsModel(headers[i], true, this);
    grids_[i] = new QTableView(RequestPageControl);
    grids_[i]->setObjectName(grid_names[i]);
    grids_[i]->setAccessibleName(page_names[i]);
    grids_[i]->setModel(models_[i]);
    grids_[i]->verticalHeader()->hide();
    grids_[i]->horizontalHeader()->setStretchLastSection(true);
    grids_[i]->setSelectionBehavior(QAbstractItemView::SelectRows);
    grids_[i]->setSelectionMode(QAbstractItemView::SingleSelection);
    grids_[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grids_[i]->setTabKeyNavigation(false);
    RequestPageControl->addTab(grids_[i], page_names[i]);
    // Any grid's row change redraws the pane. ShowDescription reads only the current page, so a
    // change on a hidden tab just redraws the current page's description.
    connect(grids_[i]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TRequestInfoForm::ShowDescription);
  }
  RqstInfoBrowser = new QTextBrowser(this);
  RqstInfoBrowser->setObjectName("RqstInfoBrowser");
  RqstInfoBrowser->setAccessibleName(message(191));
  // The browser does not follow links itself; every click goes to FollowLink.
  RqstInfoBrowser->setOpenLinks(false);
  RqstDeleteSpeedButton = new QToolButton(this);
  RqstDeleteSpeedButton->setObjectName("RqstDeleteSpeedButton");
  RqstDeleteSpeedButton->setText("@273");
  RqstDeleteSpeedButton->setToolTip("@273");
  RqstRefreshSpeedButton = new QToolButton(this);
  RqstRefreshSpeedButton->setObjectName("RqstRefreshSpeedButton");
  RqstRefreshSpeedButton->setText("@104");
  RqstRefreshSpeedButton->setToolTip("@104");
  CloseBitBtn = NamedButton("@90", "CloseBitBtn", this);
  auto* tools = new QHBoxLayout;
  tools->addWidget(RqstDeleteSpeedButton);
  tools->addWidget(RqstRefreshSpeedButton);
  tools->addStretch(1);
  tools->addWidget(CloseBitBtn);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(RequestPageControl);
  splitter->addWidget(RqstInfoBrowser);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(splitter, 1);
  resize(900, 560);

  connect(RequestPageControl, &QTabWidget::currentChanged, this, &TRequestInfoForm::PageChanged);
  connect(RqstDeleteSpeedButton, &QToolButton::clicked, this, &TRequestInfoForm::RqstDeleteSpeedButtonClick);
  connect(RqstRefreshSpeedButton, &QToolButton::clicked, this, &TRequestInfoForm::Refresh);
  connect(CloseBitBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(RqstInfoBrowser, &QTextBrowser::anchorClicked, this, &TRequestInfoForm::FollowLink);
  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
}

OrderState TRequestInfoForm::CurrentState() const { return static_cast<OrderState>(RequestPageControl->currentIndex()); }

// Each opening starts on the unserved tab with fresh lists, and exec keeps the dialog modal until
// Close.
void TRequestInfoForm::Open(const std::string& typed) {
  setWindowTitle(Text(workstation_.Message(99) + " - " + workstation_.Message(msg::kReaderWord) + " " + typed));
  RequestPageControl->setCurrentIndex(0);
  Refresh();
  grid(OrderState::kUnserved)->setFocus();
  exec();
}

void TRequestInfoForm::Refresh() {
  // While the workstation is busy nothing is searched, and the grids keep their rows.
  if (workstation_.Busy()) return;
  orders_.Refresh();
  for (OrderState state : {OrderState::kUnserved, OrderState::kReserved, OrderState::kServed}) {
    std::vector<ModelRow> rows;
    for (const OrderRow& order : orders_.rows(state)) rows.push_back({order.cells, -1, false});
    RowsModel* rows_model = model(state);
    rows_model->SetRows(std::move(rows));
    grid(state)->resizeColumnsToContents();
    // Makes the first row current. On an empty list index(0, 0) is invalid, the current row is -1,
    // and the pane stays empty.
    grid(state)->setCurrentIndex(rows_model->index(0, 0));
  }
  // Runs last, so the delete button and the pane match the shown page after all three lists have
  // changed.
  PageChanged();
}

void TRequestInfoForm::PageChanged() {
  // Withdrawal is offered only on the unserved tab with at least one order. For example,
  // withdrawing the last unserved order leaves the list empty and the button disabled after the
  // refresh.
  RqstDeleteSpeedButton->setEnabled(CurrentState() == OrderState::kUnserved &&
                                    !orders_.rows(OrderState::kUnserved).empty());
  ShowDescription();
}

// The selected order of the page in the order database's format: rich text
// cannot be shown here, so it appears as its plain text.
void TRequestInfoForm::ShowDescription() {
  // Cleared first, so a busy workstation or a missing row leaves an empty pane rather than the
  // previous order's text.
  RqstInfoBrowser->clear();
  const OrderState state = CurrentState();
  const std::vector<OrderRow>& rows = orders_.rows(state);
  const int row = grid(state)->currentIndex().row();
  if (workstation_.Busy() || row < 0 || row >= static_cast<int>(rows.size())) return;
  AnswerList order = rows[static_cast<size_t>(row)].record;
  std::string text;
  const OrderListSettings& settings = orders_.settings();
  // The format file is the profile's description format with ".PFT" appended, applied to the order
  // database. A non-zero code is added after whatever text came back.
  const int code = workstation_.formats().FormatNamed(order, settings.database, settings.description_format + ".PFT", text);
  if (code != 0) text += "\r***Format error " + std::to_string(code);
  if (text.starts_with('{')) {
    RqstInfoBrowser->setPlainText(Text(text));
  } else {
    RqstInfoBrowser->setHtml(Text(text));
  }
}

void TRequestInfoForm::RqstDeleteSpeedButtonClick() {
  if (workstation_.Busy() || CurrentState() != OrderState::kUnserved) return;
  const std::vector<OrderRow>& rows = orders_.rows(OrderState::kUnserved);
  const int row = grid(OrderState::kUnserved)->currentIndex().row();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  // Withdraw reports its own failures, so its result is not used here; the lists are searched
  // again either way.
  orders_.Withdraw(rows[static_cast<size_t>(row)].mfn);
  Refresh();
}

// A server file named by a "TALUM:" link is written once into the work folder
// and opened from there; "TALUMFILE:" opens a local file; other links go to the
// desktop shell.
void TRequestInfoForm::FollowLink(const QUrl& url) {
  const std::string link = url.toString().toStdString();
  constexpr std::string_view kLocalFile = "TALUMFILE:";
  // The prefix is matched without regard to case, and the rest of the link is the local path.
  if (link.size() >= kLocalFile.size() && EqualsNoCase(std::string_view(link).substr(0, kLocalFile.size()), kLocalFile)) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(Text(link.substr(kLocalFile.size()))));
    return;
  }
  // compare returns 0 on a case-insensitive match, so this branch takes links whose scheme is
  // talum.
  if (!url.scheme().compare("talum", Qt::CaseInsensitive)) {
    const std::optional<PaneResource> resource = ReadPaneResource(link);
    if (!resource || workstation_.Busy()) return;
    // A resource without its own database belongs to the order database.
    const std::string database = resource->database.empty() ? orders_.settings().database : resource->database;
    const std::string folder = NormaliseWorkFolder(Read(workstation_.profile(), profile::kWorkdir),
                                                   workstation_.files().working_directory, HomeDirectory());
    const QString path = Text(PaneResourceFile(folder, kServerFileKind, database, resource->name));
    // A file already in the work folder is opened as it is, with no new download.
    if (!QFile::exists(path)) {
      AnswerList answer;
      const std::string* bytes = nullptr;
      // Both an OK exchange and returned bytes are needed; otherwise nothing is written or opened.
      if (workstation_.resources().GetServerBinary(resource->path_code, database, resource->name, answer, bytes) !=
              kExchangeOk ||
          !bytes)
        return;
      // The folder is created before the write. If the file cannot be opened for writing, the link
      // is dropped without a message.
      CreateWorkFolder(folder);
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly)) return;
      file.write(bytes->data(), static_cast<qint64>(bytes->size()));
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return;
  }
  // Only links that the desktop shell cannot open are reported.
  if (!QDesktopServices::openUrl(url))
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), "File open error - " + link,
                               PromptIcon::kExclamation);
}

}  // namespace talum
