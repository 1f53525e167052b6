#pragma once
// The navigator's browser page and the handler behind its "TALUM:" scheme. Every
// navigation of the page goes to the navigator first; the handler answers only
// the pages the navigator has made and handed to it, and refuses any other
// "TALUM:" request (a picture, a script's fetch) outright.

#include <QByteArray>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlSchemeHandler>

#include <functional>
#include <map>

namespace talum {

class NavigatorSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  // The page to answer the next request for `url` with (once); it replaces
  // any page offered before and not yet asked for.
  void Offer(const QUrl& url, QByteArray html);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  std::map<QString, QByteArray> offered_;
};

class NavigatorWebPage : public QWebEnginePage {
  Q_OBJECT

 public:
  // Returns true when the browser is to follow the navigation.
  using NavigationHook = std::function<bool(const QUrl& url, NavigationType type, bool main_frame)>;

  NavigatorWebPage(QWebEngineProfile* profile, QObject* parent, NavigationHook hook)
      : QWebEnginePage(profile, parent), hook_(std::move(hook)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) override {
    return hook_ ? hook_(url, type, main_frame) : true;
  }

 private:
  NavigationHook hook_;
};

// The script every navigator page gets: a form that posts is sent as a GET
// request, because the browser engine does not hand a post's body to the
// scheme handler; its fields then arrive in the address's query.
QString FormPostAsGetScript();
// The script that reports the page's check boxes as a JSON list of [name,
// value, checked].
QString CheckBoxesScript();
// The script that ticks the boxes whose name contains `check_name` and whose
// value is among `values`.
QString TickBoxesScript(const QString& check_name, const QStringList& values);
// The script that puts `text` at the top of the page as an alert.
QString PageNoticeScript(const QString& text);

}  // namespace talum
