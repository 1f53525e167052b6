#pragma once
// The page of the display browser: every navigation the reader starts (a link,
// a script) goes first to the display's link handling, which decides whether the
// browser follows it. Loads the program itself starts are followed.

#include <QWebEnginePage>

#include <functional>

namespace talum {

class DisplayWebPage : public QWebEnginePage {
  Q_OBJECT

 public:
  // Returns true when the browser is to follow the link.
  using NavigationHook = std::function<bool(const QUrl& url)>;

  DisplayWebPage(QWebEngineProfile* profile, QObject* parent, NavigationHook hook)
      : QWebEnginePage(profile, parent), hook_(std::move(hook)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) override;

 private:
  NavigationHook hook_;
};

}  // namespace talum
