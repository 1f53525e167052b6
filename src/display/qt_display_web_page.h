#pragma once
// The page of the display browser: every navigation the reader starts (a link,
// a script) goes first to the display's link handling, which decides whether the
// browser follows it. Loads the program itself starts are followed.

#include <QWebEnginePage>
#include <QWebEngineUrlSchemeHandler>

#include <functional>

namespace talum {

// Makes the pseudo-schemes of formatted records ("TALUM:", "TALUMFILE:") known to
// the browser engine, so that following such a link is a navigation the page
// decides on; a scheme the engine does not know would go to the desktop instead.
// Call before the application object exists.
void RegisterDisplayUrlSchemes();

// Stands behind the two schemes in a profile: every navigation to them is decided
// by the page's hook first, and what still reaches the handler (an image whose
// source the display could not resolve) is not found.
class DisplaySchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override;
  // Installs a handler for both schemes in `profile` (which owns it).
  static void InstallIn(QWebEngineProfile* profile);
};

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
