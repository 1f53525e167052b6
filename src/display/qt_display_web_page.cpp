#include "display/qt_display_web_page.h"

#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <string_view>

namespace talum {

namespace {

constexpr const char* kDisplaySchemes[] = {"talum", "talumfile"};

}  // namespace

void RegisterDisplayUrlSchemes() {
  for (const char* name : kDisplaySchemes) {
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // The navigator's pages of the "talum" scheme show pictures from the work folder.
    if (std::string_view(name) == "talum") scheme.setFlags(QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

void DisplaySchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

void DisplaySchemeHandler::InstallIn(QWebEngineProfile* profile) {
  auto* handler = new DisplaySchemeHandler(profile);
  for (const char* name : kDisplaySchemes) profile->installUrlSchemeHandler(name, handler);
}

bool DisplayWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) {
  // Typed loads and set pages (data URLs) are the display's own: the resolved
  // page, a file it opens. Frames inside the page load what the page says.
  if (type == NavigationTypeTyped || type == NavigationTypeReload || url.scheme() == QLatin1String("data") ||
      !main_frame || !hook_)
    return true;
  return hook_(url);
}

}  // namespace talum
