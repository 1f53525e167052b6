#pragma once
// The help window `THelpForm`: the library's HTML help page in a browser of
// its own, opened at a topic (an anchor of the page). Links between topics are
// followed inside it; links to other places open on the desktop.

#include <QDialog>

class QTextBrowser;

namespace talum {

class THelpForm : public QDialog {
  Q_OBJECT

 public:
  explicit THelpForm(QWidget* parent = nullptr);

  // Shows the page `path` at `topic` (its beginning when empty) and brings the
  // window to the front. False, showing nothing, when the page cannot be read.
  bool ShowTopic(const QString& path, const QString& topic);
  QTextBrowser* browser() const { return HelpBrowser; }

 private:
  QTextBrowser* HelpBrowser;
};

}  // namespace talum
