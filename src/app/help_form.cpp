/*
 * Builds the help window as a top-level dialog filled by one text browser, and opens a local HTML
 * page in it at an anchor. The window title follows each loaded page's title through the
 * sourceChanged connection.
 */
#include "app/help_form.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace talum {

THelpForm::THelpForm(QWidget* parent) : QDialog(parent, Qt::Window) {
  setObjectName("HelpForm");
  HelpBrowser = new QTextBrowser(this);
  HelpBrowser->setObjectName("HelpBrowser");
  HelpBrowser->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(HelpBrowser);
  resize(720, 640);
  // The browser's title names the window (the page's <title>).
  connect(HelpBrowser, &QTextBrowser::sourceChanged, this,
          [this] { setWindowTitle(HelpBrowser->documentTitle()); });
}

bool THelpForm::ShowTopic(const QString& path, const QString& topic) {
  const QFileInfo page(path);
  // A missing or unreadable page returns false before the browser or the window is touched, so a
  // page shown earlier stays as it was.
  if (!page.isFile() || !page.isReadable()) return false;
  QUrl url = QUrl::fromLocalFile(page.absoluteFilePath());
  if (!topic.isEmpty()) url.setFragment(topic);
  HelpBrowser->setSource(url);
  if (!topic.isEmpty()) HelpBrowser->scrollToAnchor(topic);
  HelpBrowser->setAccessibleName(windowTitle());
  show();
  raise();
  activateWindow();
  HelpBrowser->setFocus();
  return true;
}

}  // namespace talum
