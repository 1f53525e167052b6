#pragma once
// The full record display of the main window: the record chosen in the brief
// list, formatted on the client, shown as RTF in the rich-text view or as HTML in
// the browser (the one used last in front), with its links, pictures, barcodes
// and found words; below them the record tool panel with the full-text and order
// buttons. The rules live in plain classes: display/display_format_choice.h,
// display/display_links.h, display/display_html.h, display/display_files.h,
// display/display_highlight.h.

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "display/display_files.h"
#include "display/display_links.h"
#include "records/answer_list.h"
#include "station/database_menus.h"

class QAction;
class QLabel;
class QMenu;
class QPoint;
class QStackedWidget;
class QTextBrowser;
class QToolButton;
class QWebEngineView;
class QWidget;

namespace talum {

class DisplayWebPage;
class TWebNavigatorForm;
class Workstation;

class DisplayPanel : public QObject {
  Q_OBJECT

 public:
  struct Parts {
    QWidget* page = nullptr;            // page 0 of the display area, filled here
    QLabel* status_panel = nullptr;     // status bar panel 1
    QAction* full_text_item = nullptr;  // menu item message 966
    QAction* order_item = nullptr;      // menu item message 80
  };

  DisplayPanel(Workstation& workstation, Parts parts, QObject* parent = nullptr);

  // After the log-in: the work folder and the profile's display keys.
  void ApplyProfile(const std::string& work_folder);
  // The databases of the selector, and the one open with its format-selection
  // table and the prefix under which found words are looked up on page pictures
  // (DebilPrefix).
  void SetOpenedDatabase(const std::string& name, const FormatSelectionTable& table,
                         const std::string& word_prefix);
  // The format selector's item text: "*" for the per-record item, else the
  // text up to its first blank. Shows the displayed record again.
  void SetFormatChoice(const QString& item_text, bool per_record);
  // Upper case, UTF-8: the current query's words to highlight.
  void SetHighlightWords(std::vector<std::string> words);
  // Whether the reader may order from the open database; the order command is
  // enabled while that holds and a record is shown.
  void SetOrderable(bool orderable);

  QTextBrowser* richEdit() const { return DisplayRichEdit; }
  QWebEngineView* webBrowser() const { return DisplayWebBrowser; }
  // The view in front.
  QWidget* frontView() const;
  QToolButton* fullTextButton() const { return FullTextButton; }
  QToolButton* orderButton() const { return OrderButton; }
  // The MFN of the record shown, 0 for none (the brief list keeps it selected).
  int displayedMfn() const { return mfn_; }
  // The record shown (empty for none).
  const AnswerList& displayedRecord() const { return record_; }
  const std::string& fullTextLink() const { return full_text_link_; }
  // The web navigator, which opens the display's navigator links, full texts
  // and internal resources, and the main window's search sites.
  TWebNavigatorForm& navigator();
  // The HTML last given to the browser, resolved (for checks).
  const std::string& shownHtml() const { return shown_html_; }

 public slots:
  // From the brief list, which keeps the display pause: position 0 clears the
  // display, any other shows the record at once.
  void ShowFullRecord(int position, int mfn, const QString& compactRecord);
  // The link activation of the rich-text view (and of "TALUM:" links of codes 0
  // to 2): the text between the bytes 26 and 27.
  void ActivateRichLink(const QString& linkText);
  // The full-text button and menu item.
  void FullTextButtonClick();

 signals:
  // A link of code 1 or 2: database `database` (empty: the current one) is
  // opened, and an expression becomes a new query there, shown with `format`
  // when one is named. An unknown database is reported by whoever opens it.
  void linkSearchRequested(const QString& database, const QString& format, const QString& expression);
  // The browser shows a page, resolved and highlighted.
  void htmlShown();
  // The order button or menu item: the reader orders the record shown.
  void orderRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The view's context menu with "Копировать ссылку" for the record shown, at `global`.
  void ShowContextMenu(QMenu& menu, const QPoint& global);
  void ShowRecordNow();
  void ClearDisplay();
  void ShowRtf(const std::string& rtf);
  void ShowHtml(const std::string& html);
  void HighlightRichEdit();
  // The browser's navigation hook: true lets the browser follow the link.
  bool BrowserNavigation(const QUrl& url);
  void FollowBrowserLink(const BrowserLinkAction& action, const std::string& link);
  void OpenByShell(const std::string& target);
  void OpenTalumLink(const std::string& link);
  void OpenInNavigator(const std::string& link);
  void SetFullTextEnabled(bool enabled);
  void SetOrderEnabled(bool enabled);

  Workstation& workstation_;
  Parts parts_;
  QStackedWidget* views_;
  QTextBrowser* DisplayRichEdit;
  QWidget* rich_edit_viewport_;
  QWebEngineView* DisplayWebBrowser;
  DisplayWebPage* web_page_;
  TWebNavigatorForm* navigator_ = nullptr;
  QToolButton* FullTextButton;
  QToolButton* OrderButton;

  DisplayFiles files_;
  std::string database_;
  FormatSelectionTable format_table_;
  std::string format_choice_ = "*";
  std::vector<std::string> highlight_words_;
  std::string font_name_;
  bool link_in_new_window_ = true;
  bool full_text_able_ = true;
  bool orderable_ = false;
  int full_text_tag_ = 951;
  std::string links_format_ = "LINKS";

  // The record shown (or waiting for the display timer).
  int position_ = 0;
  int mfn_ = 0;
  AnswerList record_;
  std::string full_text_link_;
  std::string html_;        // the browser page as formatted
  std::string shown_html_;  // ... and as resolved
};

}  // namespace talum
