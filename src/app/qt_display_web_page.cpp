#include "app/qt_display_web_page.h"

namespace talum {

bool DisplayWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool main_frame) {
  // Typed loads and set pages (data URLs) are the display's own: the resolved
  // page, a file it opens. Frames inside the page load what the page says.
  if (type == NavigationTypeTyped || type == NavigationTypeReload || url.scheme() == QLatin1String("data") ||
      !main_frame || !hook_)
    return true;
  return hook_(url);
}

}  // namespace talum
