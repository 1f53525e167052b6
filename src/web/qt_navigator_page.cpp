/*
 * Serves HTML made by the navigator to the web engine from a one-page offer slot, and builds the
 * JavaScript the navigator runs in its pages. Offer replaces the slot, and requestStarted answers
 * a job from it once. When the engine's address differs, requestStarted uses the only page on
 * offer; it refuses everything else. The scripts receive their values as JSON arrays, so any text
 * reaches JavaScript as a correctly escaped string literal.
 */
#include "web/qt_navigator_page.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineUrlRequestJob>

namespace talum {
namespace {

// The fully encoded form is used for both the offered URL and the job's URL, so the two compare
// alike.
QString Key(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

QString JsonText(const QJsonArray& values) {
  return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

}  // namespace

void NavigatorSchemeHandler::Offer(const QUrl& url, QByteArray html) {
  // Clearing first leaves at most one page on offer, which the fallback below relies on.
  offered_.clear();
  offered_[Key(url)] = std::move(html);
}

void NavigatorSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  auto found = offered_.find(Key(job->requestUrl()));
  // The engine may write the address its own way (escapes, letter case of
  // the scheme): the one page offered is the one asked for.
  if (found == offered_.end() && offered_.size() == 1) found = offered_.begin();
  if (found == offered_.end()) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  // The buffer is a child of the job, so it is deleted together with the job.
  auto* buffer = new QBuffer(job);
  buffer->setData(found->second);
  // Erased before the reply, so a second request for the same address is refused.
  offered_.erase(found);
  job->reply("text/html;charset=utf-8", buffer);
}

QString FormPostAsGetScript() {
  // The capturing submit listener on document sees each submit, including forms added after the
  // page loaded; all() converts the forms that exist once the document is parsed.
  return QStringLiteral(
      "(function(){"
      "function get(f){if(f&&f.method&&f.method.toLowerCase()==='post')f.method='get';}"
      "document.addEventListener('submit',function(e){get(e.target);},true);"
      "function all(){for(var i=0;i<document.forms.length;++i)get(document.forms[i]);}"
      "if(document.readyState==='loading')document.addEventListener('DOMContentLoaded',all);else all();"
      "})();");
}

QString CheckBoxesScript() {
  // The list is returned through JSON.stringify, so runJavaScript hands back one string for the
  // caller to parse.
  return QStringLiteral(
      "(function(){var r=[];document.querySelectorAll('input[type=checkbox]').forEach(function(b){"
      "r.push([b.name,b.value,b.checked]);});return JSON.stringify(r);})()");
}

QString TickBoxesScript(const QString& check_name, const QStringList& values) {
  // %1[0] unwraps the one-element JSON array that escapes check_name. An empty name is falsy, so
  // nothing is ticked then; boxes already ticked are never unticked.
  return QStringLiteral(
             "(function(n,v){document.querySelectorAll('input[type=checkbox]').forEach(function(b){"
             "if(n&&b.name.indexOf(n)>=0&&v.indexOf(b.value)>=0)b.checked=true;});})(%1[0],%2)")
      .arg(JsonText({check_name}), JsonText(QJsonArray::fromStringList(values)));
}

QString PageNoticeScript(const QString& text) {
  // The element is looked up by its id first, so a second notice replaces the text of the first.
  // It is inserted first in the body, or in the root element when there is no body.
  return QStringLiteral(
             "(function(t){var p=document.getElementById('talum-notice');"
             "if(!p){p=document.createElement('p');p.id='talum-notice';p.setAttribute('role','alert');"
             "p.style.color='red';p.style.fontWeight='bold';"
             "(document.body||document.documentElement).insertBefore(p,(document.body||document.documentElement).firstChild);}"
             "p.textContent=t;})(%1[0])")
      .arg(JsonText({text}));
}

}  // namespace talum

