/*
 * Builds and runs the main window's full record display, a stacked pair of views with the
 * full-text and order buttons below them. ShowFullRecord stores the brief list's record, and
 * ShowRecordNow formats it with the chosen format. Output that starts with '{' goes to the
 * rich-text view as RTF; anything else goes to the web view as resolved HTML. It then refreshes
 * both commands. Links from either view are classified by ReadBrowserLink or ReadRichLink and
 * routed to the browser itself, the navigator (made at first use), the desktop shell, or the
 * linkSearchRequested signal. ApplyProfile and SetOpenedDatabase supply the work folder, tags,
 * formats and word prefix that showing and opening read.
 */
#include "display/qt_display_panel.h"

#include <QAction>
#include <QColor>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

#include "display/display_format_choice.h"
#include "display/display_highlight.h"
#include "display/display_html.h"
#include "display/full_text_command.h"
#include "display/qt_display_web_page.h"
#include "web/web_navigator_form.h"
#include "station/qt_rtf_document.h"
#include "records/code_page.h"
#include "records/record.h"
#include "station/message_numbers.h"
#include "station/profile_keys.h"
#include "station/qt_reference_copy.h"
#include "station/workstation.h"

namespace talum {
namespace {

// Converts UTF-8 text to a QString; every Qt call in this file goes through it.
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

// The widgets are created inside parts_.page. files_ starts with empty settings, which
// ApplyProfile and SetOpenedDatabase later fill through copy-and-set.
DisplayPanel::DisplayPanel(Workstation& workstation, Parts parts, QObject* parent)
    : QObject(parent), workstation_(workstation), parts_(parts), files_(workstation.engine(), workstation.resources(), {}) {
  auto* column = new QVBoxLayout(parts_.page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  views_ = new QStackedWidget(parts_.page);
  views_->setObjectName("DisplayViews");

  DisplayRichEdit = new QTextBrowser(views_);
  DisplayRichEdit->setObjectName("DisplayRichEdit");
  DisplayRichEdit->setAccessibleName(Text(workstation_.Message(msg::kFullRecord)));
  // The view never follows links itself: a link is acted on only through the viewport's
  // mouse-release case in eventFilter, which calls ActivateRichLink.
  DisplayRichEdit->setOpenLinks(false);
  DisplayRichEdit->setOpenExternalLinks(false);
  DisplayRichEdit->setUndoRedoEnabled(false);
  // Both the view and its viewport are filtered: key presses reach the view, while mouse releases
  // reach the viewport.
  rich_edit_viewport_ = DisplayRichEdit->viewport();
  DisplayRichEdit->installEventFilter(this);
  rich_edit_viewport_->installEventFilter(this);
  // The view's own menu (copy, select all) with "Копировать ссылку" for the record shown.
  DisplayRichEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DisplayRichEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // createStandardContextMenu hands ownership to the caller; the unique_ptr deletes the menu
    // once ShowContextMenu's exec has returned.
    std::unique_ptr<QMenu> menu(DisplayRichEdit->createStandardContextMenu(at));
    ShowContextMenu(*menu, DisplayRichEdit->viewport()->mapToGlobal(at));
  });

  // An own profile kept in memory: the display leaves no browser files behind.
  auto* profile = new QWebEngineProfile(this);
  // The handler makes the engine treat the display's own schemes as navigations that reach
  // acceptNavigationRequest, and the profile owns it.
  DisplaySchemeHandler::InstallIn(profile);
  DisplayWebBrowser = new QWebEngineView(views_);
  DisplayWebBrowser->setObjectName("DisplayWebBrowser");
  // The localisation pass leaves the browser alone: its name is set here.
  DisplayWebBrowser->setAccessibleName(Text(workstation_.Message(msg::kFullRecord)));
  // Every reader-started navigation of the main frame goes to BrowserNavigation; returning false
  // there refuses it.
  web_page_ = new DisplayWebPage(profile, DisplayWebBrowser, [this](const QUrl& url) { return BrowserNavigation(url); });
  DisplayWebBrowser->setPage(web_page_);
  DisplayWebBrowser->installEventFilter(this);  // to filter the keys of the engine's own widget
  DisplayWebBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
  // The browser's copy, then the reference (the browser's own menu needs a request of
  // its engine, which a menu asked for from the keyboard does not bring).
  connect(DisplayWebBrowser, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(DisplayWebBrowser);
    menu.addAction(DisplayWebBrowser->pageAction(QWebEnginePage::Copy));
    ShowContextMenu(menu, DisplayWebBrowser->mapToGlobal(at));
  });
  // A record shown while the reader pages through the brief list must not
  // take the keyboard from the list.
  web_page_->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  // A navigation the display refuses ends as a load that failed: the page shown stays.
  connect(web_page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    // Without this check, a refused navigation would rerun the script and emit htmlShown for a
    // page that did not change.
    if (!ok) return;
    // The browser's inner widget, made with its first page, is what takes the
    // focus: it carries the view's name.
    if (QWidget* inner = DisplayWebBrowser->focusProxy(); inner && inner->accessibleName().isEmpty())
      inner->setAccessibleName(DisplayWebBrowser->accessibleName());
    // The highlight and font script runs after every successful load, including files loaded in
    // place. htmlShown is emitted only from the script's callback, so a listener sees the page
    // already highlighted.
    web_page_->runJavaScript(Text(BrowserDisplayScript(highlight_words_, font_name_)),
                             [this](const QVariant&) { emit htmlShown(); });
  });
  // The rich-text view is added first, so it is the one in front until a page is shown in the
  // browser.
  views_->addWidget(DisplayRichEdit);
  views_->addWidget(DisplayWebBrowser);
  column->addWidget(views_, 1);

  auto* tools = new QHBoxLayout;
  FullTextButton = new QToolButton(parts_.page);
  FullTextButton->setObjectName("FullTextButton");
  FullTextButton->setText("@966");
  FullTextButton->setToolTip("@85");
  // Both commands stay disabled until ShowRecordNow has a record; the full-text command also needs
  // a link.
  FullTextButton->setEnabled(false);
  connect(FullTextButton, &QToolButton::clicked, this, &DisplayPanel::FullTextButtonClick);
  // The order command: enabled while a record is shown and the reader may order
  // from the open database (SetOrderable); the reader services place the order.
  OrderButton = new QToolButton(parts_.page);
  OrderButton->setObjectName("OrderButton");
  OrderButton->setText("@80");
  OrderButton->setToolTip("@81");
  OrderButton->setEnabled(false);
  connect(OrderButton, &QToolButton::clicked, this, &DisplayPanel::orderRequested);
  tools->addWidget(FullTextButton);
  tools->addWidget(OrderButton);
  tools->addStretch();
  column->addLayout(tools);
  // The menu items are optional: a null pointer means there is no item, and every use of them is
  // guarded.
  if (parts_.full_text_item) {
    parts_.full_text_item->setEnabled(false);
    connect(parts_.full_text_item, &QAction::triggered, this, &DisplayPanel::FullTextButtonClick);
  }
  if (parts_.order_item) {
    parts_.order_item->setEnabled(false);
    connect(parts_.order_item, &QAction::triggered, this, [this] {
      // The item checks the button, so the item and the button act on the single state that
      // SetOrderEnabled sets.
      if (OrderButton->isEnabled()) emit orderRequested();
    });
  }
}

void DisplayPanel::SetOrderable(bool orderable) {
  orderable_ = orderable;
  // A record must be shown as well: for example, SetOrderable(true) while mfn_ is 0 still leaves
  // the command disabled.
  SetOrderEnabled(orderable_ && mfn_ > 0);
}

void DisplayPanel::SetOrderEnabled(bool enabled) {
  OrderButton->setEnabled(enabled);
  if (parts_.order_item) parts_.order_item->setEnabled(enabled);
}

void DisplayPanel::ApplyProfile(const std::string& work_folder) {
  const IniStore& profile = workstation_.profile();
  // The current settings are copied, changed and set back, so the word prefix from
  // SetOpenedDatabase is kept.
  DisplayFileSettings settings = files_.settings();
  settings.work_folder = work_folder;
  settings.barcode_height = Read(profile, profile::kBarcodeHeight);
  settings.barcode_type = Read(profile, profile::kBarcodeType);
  settings.internal_resource_tag = Read(profile, profile::kTagInternalResource);
  files_.SetSettings(std::move(settings));
  // The font face comes from the workstation's file set, not from a profile key.
  font_name_ = workstation_.files().fonts.face;
  link_in_new_window_ = Read(profile, profile::kLinkInNewWindow);
  full_text_able_ = Read(profile, profile::kFullTextAble);
  full_text_tag_ = Read(profile, profile::kTagFullText);
  links_format_ = Read(profile, profile::kLinksPft);
}

void DisplayPanel::SetOpenedDatabase(const std::string& name, const FormatSelectionTable& table,
                                     const std::string& word_prefix) {
  database_ = name;
  format_table_ = table;
  DisplayFileSettings settings = files_.settings();
  settings.word_prefix = word_prefix;
  files_.SetSettings(std::move(settings));
}

void DisplayPanel::SetFormatChoice(const QString& item_text, bool per_record) {
  // The format name is the item text up to its first blank: "FULLW Full record" gives "FULLW". The
  // record is shown again only while position_ marks one as shown.
  format_choice_ = per_record ? std::string(kFormatPerRecordChoice) : item_text.section(' ', 0, 0).toStdString();
  if (position_ > 0) ShowRecordNow();
}

void DisplayPanel::SetHighlightWords(std::vector<std::string> words) {
  highlight_words_ = std::move(words);
  // The same words serve three uses: the rich-text highlight, the browser script, and files_ for
  // looking them up on page pictures.
  files_.SetHighlightWords(highlight_words_);
}

QWidget* DisplayPanel::frontView() const { return views_->currentWidget(); }

void DisplayPanel::ShowFullRecord(int position, int mfn, const QString& compactRecord) {
  // While the workstation is busy the call is dropped whole: position, MFN and record keep their
  // earlier values.
  if (workstation_.Busy()) return;
  position_ = position;
  // A position of 0 or less forces mfn_ to 0, so displayedMfn reports no record and the order
  // command stays off.
  mfn_ = position > 0 ? mfn : 0;
  record_.clear();
  if (position <= 0) {
    ClearDisplay();
    return;
  }
  // The compact line from the brief list is parsed into record_, which record_.clear() has just
  // emptied.
  StoredLineToRec(compactRecord.toStdString(), record_);
  ShowRecordNow();
}

void DisplayPanel::ClearDisplay() {
  DisplayRichEdit->clear();
  views_->setCurrentWidget(DisplayRichEdit);
  full_text_link_.clear();
  SetFullTextEnabled(false);
  SetOrderEnabled(false);
}

void DisplayPanel::ShowRecordNow() {
  // The busy check is repeated here because SetFormatChoice calls this method directly.
  if (workstation_.Busy()) return;
  if (parts_.status_panel)
    parts_.status_panel->setText(Text(workstation_.Message(msg::kCurrentRecord) + " MFN: " + std::to_string(mfn_)));
  FormatEngine& engine = workstation_.formats();
  const std::string format = ChooseDisplayFormat(format_choice_, format_table_, record_, database_, engine);
  std::string text;
  const int code = engine.FormatNamed(record_, database_, format, text);
  // A format error does not stop the display: its code is appended to whatever text the format
  // produced, and that text is shown.
  if (code != 0) text += "\r***Format error " + std::to_string(code);
  // The first character alone picks the view: "{\rtf1..." goes to the rich-text view, and
  // "<html>..." or plain text goes to the browser.
  if (text.starts_with('{')) {
    ShowRtf(text);
  } else {
    ShowHtml(text);
  }
  // The link is read again for every record shown. The command is enabled only when the link is
  // non-empty and the profile allows full texts.
  full_text_link_ = FullTextLink(record_, full_text_tag_);
  SetFullTextEnabled(!full_text_link_.empty() && full_text_able_);
  SetOrderEnabled(orderable_);
}

void DisplayPanel::ShowRtf(const std::string& rtf) {
  // LoadRtf replaces the whole document, so the highlight is applied afresh to the new text.
  LoadRtf(*DisplayRichEdit->document(), rtf);
  views_->setCurrentWidget(DisplayRichEdit);
  HighlightRichEdit();
}

void DisplayPanel::HighlightRichEdit() {
  if (highlight_words_.empty()) return;
  QTextDocument* document = DisplayRichEdit->document();
  // The words are upper case, so they are matched against an upper-cased copy. The copy is changed
  // one QChar at a time, which keeps its length and indices equal to the document's plain text, so
  // the spans found apply to the document.
  QString upper = document->toPlainText();
  for (QChar& c : upper) c = c.toUpper();
  std::vector<std::u16string> words;
  for (const std::string& word : highlight_words_) words.push_back(Utf8ToWide(word));
  // This view points into the buffer of upper, so it is valid only while upper lives, which covers
  // the loop below.
  const std::u16string_view text(reinterpret_cast<const char16_t*>(upper.utf16()), static_cast<size_t>(upper.size()));
  QTextCharFormat red;
  red.setForeground(QColor(255, 0, 0));
  for (const TextSpan& span : RichTextHighlights(text, words)) {
    QTextCursor cursor(document);
    cursor.setPosition(static_cast<int>(span.start));
    cursor.setPosition(static_cast<int>(span.start + span.length), QTextCursor::KeepAnchor);
    // The red foreground is merged rather than set, so the span keeps its font, size and other
    // formatting.
    cursor.mergeCharFormat(red);
  }
}

void DisplayPanel::ShowHtml(const std::string& html) {
  // The formatted page is kept so that a kResolveAgain link can resolve it again through
  // ShowHtml(html_).
  html_ = html;
  shown_html_ = ResolveDisplayHtml(html, database_, files_);
  views_->setCurrentWidget(DisplayWebBrowser);
  // The base URL is the work folder, so relative picture and file sources in the page resolve to
  // files there.
  DisplayWebBrowser->setHtml(Text(shown_html_), QUrl::fromLocalFile(Text(files_.settings().work_folder)));
}

bool DisplayPanel::BrowserNavigation(const QUrl& url) {
  // toEncoded keeps the percent-encoding, so the parser and later actions see the link as the page
  // gave it.
  std::string link = url.toEncoded().toStdString();
  BrowserLinkAction action = ReadBrowserLink(link);
  // An ordinary link with the new-window option off is the only case the browser follows itself;
  // every other link is refused here and handled after the timer.
  if (action.kind == BrowserLinkAction::Kind::kOther && !link_in_new_window_) return true;
  // Acted on once the navigation is refused and the engine's call has returned:
  // the action may fetch files, open a database, search or ask the reader.
  const int delay = action.kind == BrowserLinkAction::Kind::kResolveAgain ? 10 : 0;
  // The action and link are moved into the lambda, which outlives this call. The panel is the
  // timer's context, so the call is dropped if the panel is destroyed first.
  QTimer::singleShot(delay, this, [this, action = std::move(action), link = std::move(link)] {
    FollowBrowserLink(action, link);
  });
  return false;
}

void DisplayPanel::FollowBrowserLink(const BrowserLinkAction& action, const std::string& link) {
  switch (action.kind) {
    case BrowserLinkAction::Kind::kLocalFile: {
      // The link text is percent-decoded back to a local path before it becomes a file URL, so
      // "a%20b.pdf" names the file "a b.pdf".
      const QUrl file = QUrl::fromLocalFile(QUrl::fromPercentEncoding(QByteArray::fromStdString(action.text)));
      if (link_in_new_window_) {
        OpenByShell(file.toString().toStdString());
      } else {
        DisplayWebBrowser->load(file);
      }
      return;
    }
    case BrowserLinkAction::Kind::kResolveAgain:
      // The kept formatted page is resolved again and set into the browser, which replaces the
      // page shown.
      ShowHtml(html_);
      return;
    case BrowserLinkAction::Kind::kNavigator:
      OpenInNavigator(link);
      return;
    case BrowserLinkAction::Kind::kServerFile:
      // A server file is skipped while the workstation is busy; an unreadable reference is ignored
      // silently.
      if (workstation_.Busy()) return;
      if (const auto reference = ReadServerFileReference(action.text, database_))
        DisplayWebBrowser->load(QUrl::fromLocalFile(Text(files_.ServerFile(*reference))));
      return;
    case BrowserLinkAction::Kind::kRichLink:
      ActivateRichLink(Text(action.text));
      return;
    case BrowserLinkAction::Kind::kOther:
      OpenByShell(link);
      return;
  }
}

void DisplayPanel::ActivateRichLink(const QString& linkText) {
  // Links are ignored while the workstation is busy, which covers calls from clicks, from the
  // browser and from the full-text command.
  if (workstation_.Busy()) return;
  const RichLinkAction action = ReadRichLink(linkText.toStdString());
  switch (action.kind) {
    case RichLinkAction::Kind::kIgnore:
      return;
    case RichLinkAction::Kind::kNavigator:
      OpenInNavigator(action.navigator_link);
      return;
    case RichLinkAction::Kind::kShell:
      OpenByShell(action.target);
      return;
    case RichLinkAction::Kind::kSearch:
      // Only a search leaves the switch; it ends in the signal below.
      break;
  }
  emit linkSearchRequested(Text(action.database), Text(action.format), Text(action.expression));
}

void DisplayPanel::FullTextButtonClick() {
  if (workstation_.Busy()) return;
  // PlanFullText decides the step; the lambda that formats the links page is run only for a record
  // with two or more full-text fields.
  const FullTextStep step =
      PlanFullText(record_, full_text_tag_, full_text_link_, files_.settings().work_folder, [this] {
        std::string page;
        // The profile's links format gets ".PFT" appended, so "LINKS" becomes "LINKS.PFT". The
        // return code is ignored, so whatever text is produced becomes the page.
        workstation_.formats().FormatNamed(record_, database_, links_format_ + ".PFT", page);
        return page;
      });
  // Computed only when needed, for the two page cases, from the page's file path in step.target.
  const auto file_url = [&] { return QUrl::fromLocalFile(Text(step.target)).toString().toStdString(); };
  switch (step.open) {
    case FullTextStep::Open::kNothing:
      return;
    case FullTextStep::Open::kTalumLink:
      OpenTalumLink(step.target);
      return;
    case FullTextStep::Open::kLink:
      OpenByShell(step.target);
      return;
    case FullTextStep::Open::kPageInNavigator:
      OpenInNavigator(file_url());
      return;
    case FullTextStep::Open::kPageOnDesktop:
      OpenByShell(file_url());
      return;
    case FullTextStep::Open::kPageNotWritten:
      // The reader is told which page file could not be written; nothing is opened.
      workstation_.prompt().Tell(workstation_.Message(msg::kAttention), "File write error - " + step.target,
                                 PromptIcon::kExclamation);
      return;
  }
}

// A "TALUM:" link outside the browser: a file of the server is opened from its
// work-folder copy, links of codes 0 to 2 act as in the rich-text view.
void DisplayPanel::OpenTalumLink(const std::string& link) {
  // Outside the browser, a server file is opened on the desktop from its local copy rather than
  // loaded in a view.
  const BrowserLinkAction action = ReadBrowserLink(link);
  if (action.kind == BrowserLinkAction::Kind::kServerFile) {
    if (const auto reference = ReadServerFileReference(action.text, database_))
      OpenByShell(QUrl::fromLocalFile(Text(files_.ServerFile(*reference))).toString().toStdString());
  } else if (action.kind == BrowserLinkAction::Kind::kRichLink) {
    ActivateRichLink(Text(action.text));
  } else {
    // Every other kind of "TALUM:" link, including ordinary ones, goes to the navigator.
    OpenInNavigator(link);
  }
}

// The navigator opens the link in its display mode, with the open database as context.
void DisplayPanel::OpenInNavigator(const std::string& link) { navigator().OpenDisplayMode(link, database_); }

TWebNavigatorForm& DisplayPanel::navigator() {
  // The form is created once and parented to the page's window. Its work folder is copied now, so
  // a later ApplyProfile does not change it, while the callbacks read files_ and font_name_ each
  // time they run.
  if (!navigator_) {
    // Made at first use, once the profile has given the work folder.
    NavigatorPageServices services;
    services.work_folder = files_.settings().work_folder;
    services.resolve = [this](const std::string& html, const std::string& database) {
      return ResolveDisplayHtml(html, database, files_);
    };
    services.highlight_script = [this](const std::vector<std::string>& words) {
      return BrowserDisplayScript(words, font_name_);
    };
    services.internal_resource = [this](const std::string& database, int mfn, int occurrence) {
      return files_.InternalResource(database, mfn, occurrence).path;
    };
    navigator_ = new TWebNavigatorForm(workstation_, std::move(services), parts_.page->window());
  }
  return *navigator_;
}

void DisplayPanel::OpenByShell(const std::string& target) {
  // Relative names resolve against the work folder: "a.pdf" becomes a file URL in the work folder,
  // while text with a scheme stays a URL.
  const QUrl url = QUrl::fromUserInput(Text(target), Text(files_.settings().work_folder), QUrl::AssumeLocalFile);
  // Both an invalid URL and a refusal by the desktop end in the same "File open error" prompt
  // naming the target.
  if (!url.isValid() || !QDesktopServices::openUrl(url))
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), "File open error - " + target,
                               PromptIcon::kExclamation);
}

void DisplayPanel::SetFullTextEnabled(bool enabled) {
  FullTextButton->setEnabled(enabled);
  if (parts_.full_text_item) parts_.full_text_item->setEnabled(enabled);
}

namespace {

// Gives the focus to the next (or previous) control of the Tab order outside `area`.
void MoveFocusOutOf(QWidget* area, bool forward) {
  // The walk follows the focus chain from the area itself, in the direction asked for.
  QWidget* next = forward ? area->nextInFocusChain() : area->previousInFocusChain();
  // The walk skips widgets inside the area and widgets that are not tab-focusable, hidden or
  // disabled. It stops at the end of the chain or when it wraps back to the area, and in that case
  // no widget gets the focus.
  while (next && next != area &&
         (area->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() ||
          !next->isEnabled())) {
    next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
  }
  if (next && next != area) next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

}  // namespace

// The rich-text view takes no typing: only the arrow keys move in it (Tab still
// leaves it). Releasing a mouse button over a link activates the link. In the
// browser, Tab and Shift+Tab leave the page for the next area, as everywhere
// in the main window: the engine would keep them inside the page.
bool DisplayPanel::eventFilter(QObject* watched, QEvent* event) {
  // The engine creates its inner widgets later; each child gets this filter when it is polished,
  // so key presses sent to the focus proxy are seen too.
  if (watched == DisplayWebBrowser && event->type() == QEvent::ChildPolished) {
    if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) child->installEventFilter(this);
  }
  if (event->type() == QEvent::KeyPress && watched != DisplayWebBrowser && watched->isWidgetType() &&
      DisplayWebBrowser->isAncestorOf(static_cast<QWidget*>(watched))) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Tab is left to the page. Plain Tab and Shift+Tab are consumed, so the engine never sees
    // them.
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !(key->modifiers() & Qt::ControlModifier)) {
      // Only Tab without Shift moves forward; Backtab, or Tab with Shift, moves backward.
      MoveFocusOutOf(DisplayWebBrowser, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  // This case covers only the view itself, not its viewport: the arrows and Tab go on, and every
  // other key press, whatever its modifiers, is swallowed.
  if (watched == DisplayRichEdit && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        return false;
      default:
        return true;
    }
  }
  // Compared by the pointer kept: the filter also sees events while the view is
  // being destroyed, when it may no longer be asked for its viewport.
  if (event->type() == QEvent::MouseButtonRelease && watched == rich_edit_viewport_) {
    // The anchor under the release point is activated; a release away from any link does nothing.
    // The event still goes on to the base filter below.
    const QString link = DisplayRichEdit->anchorAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (!link.isEmpty()) ActivateRichLink(link);
  }
  return QObject::eventFilter(watched, event);
}

void DisplayPanel::ShowContextMenu(QMenu& menu, const QPoint& global) {
  menu.addSeparator();
  std::vector<int32_t> shown;
  // The reference item receives the shown MFN, or an empty list when no record is shown.
  if (mfn_ > 0) shown.push_back(mfn_);
  AddCopyReferenceItem(menu, workstation_, database_, std::move(shown));
  // exec blocks until the menu closes, so the caller may delete the menu as soon as this returns.
  menu.exec(global);
}

}  // namespace talum
