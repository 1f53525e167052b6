/*
 * Copies references to records onto the clipboard and adds the menu item that does so.
 * CopyReferences fetches them through FetchReferences on the workstation's engine and joins them
 * with ReferencesText. It reports a failed or empty answer in a message box and returns how many
 * references were not empty.
 */
#include "station/qt_reference_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <vector>

#include "net/protocol.h"
#include "station/message_numbers.h"
#include "station/record_references.h"
#include "station/workstation.h"

namespace talum {

int CopyReferences(Workstation& workstation, const std::string& database, std::span<const int32_t> mfns) {
  // Returns 0 without any exchange while the workstation is busy or there is nothing to fetch.
  if (workstation.Busy() || mfns.empty()) return 0;
  int answer_code = 0;
  std::vector<RecordReference> references;
  const int result =
      FetchReferences(workstation.engine(), database, mfns, kReferenceFormat, answer_code, references);
  if (result != kExchangeOk) return 0;  // the exchange engine has told the reader already
  const std::string text = ReferencesText(references);
  // A negative code is the server's error; an empty text means no record gave a reference.
  if (answer_code < 0 || text.empty()) {
    workstation.prompt().Tell(workstation.Message(msg::kErrorCaption),
                              workstation.Message(msg::kNoReference) + " " + std::to_string(answer_code),
                              PromptIcon::kError);
    return 0;
  }
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  int copied = 0;
  // Counts only records that have a reference, which may be fewer than the MFNs asked for.
  for (const RecordReference& reference : references) copied += reference.text.empty() ? 0 : 1;
  return copied;
}

void AddCopyReferenceItem(QMenu& menu, Workstation& workstation, const std::string& database,
                          std::vector<int32_t> mfns) {
  QAction* item = menu.addAction(QString::fromStdString(workstation.Message(msg::kCopyReference)));
  item->setObjectName("CopyReferenceItem");
  item->setEnabled(!mfns.empty() && !database.empty());
  // The lambda holds its own copies of the database and the MFNs; workstation is captured by
  // reference and must outlive the menu.
  QObject::connect(item, &QAction::triggered, &menu, [&workstation, database, mfns = std::move(mfns)] {
    CopyReferences(workstation, database, mfns);
  });
}

}  // namespace talum
