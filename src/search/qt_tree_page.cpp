/*
 * Builds the tree page's widgets and keeps the tree's check boxes in step with the shared ticked
 * terms. Prepare reads the tree file through the workstation's server resources, builds the items
 * by depth and then calls RefreshTicks. A user's click reaches EntryChanged through itemChanged,
 * toggles the term in the shared list, and RefreshTicks then redraws every box and the counter.
 * The building_ flag is set while the code itself changes check states, so those changes are not
 * taken for user ticks. Typing in the key edit moves the current item by prefix.
 */
#include "search/qt_tree_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <vector>

#include "format/path_codes.h"
#include "net/server_resources.h"
#include "records/code_page.h"
#include "search/class_tree.h"
#include "search/qt_vocabulary_widgets.h"
#include "station/workstation.h"

namespace talum {
namespace {

constexpr int kKeyLabel = 15;
constexpr int kTreeCaption = 298;
constexpr int kCollapse = 721;

}  // namespace

TreePage::TreePage(Workstation& workstation, TickedTerms& ticked, QWidget* parent)
    : QWidget(parent), workstation_(workstation), ticked_(ticked) {
  setObjectName("TreePage");
  TreeKeyEdit = new QLineEdit(this);
  TreeKeyEdit->setObjectName("TreeKeyEdit");
  TreeKeyEdit->setAccessibleName(VocabularyText(workstation_.Message(kKeyLabel)));
  TreeSelectedBitBtn = new QPushButton(this);
  TreeSelectedBitBtn->setObjectName("TreeSelectedBitBtn");
  TreeSelectedBitBtn->setAutoDefault(false);
  TreeTreeBitBtn = MakeVocabularyButton(this, "TreeTreeBitBtn", kCollapse);
  TreeTreeView = new QTreeWidget(this);
  TreeTreeView->setObjectName("TreeTreeView");
  TreeTreeView->setAccessibleName(VocabularyText(workstation_.Message(kTreeCaption)));
  TreeTreeView->setHeaderHidden(true);
  TreeTreeView->setColumnCount(1);

  auto* key_row = new QHBoxLayout;
  key_row->addWidget(MakeBuddyLabel(this, kKeyLabel, TreeKeyEdit));
  key_row->addWidget(TreeKeyEdit, 1);
  key_row->addWidget(TreeSelectedBitBtn);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(TreeTreeBitBtn);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(key_row);
  layout->addWidget(TreeTreeView, 1);
  layout->addLayout(buttons);

  connect(TreeKeyEdit, &QLineEdit::textEdited, this, &TreePage::Locate);
  connect(TreeTreeBitBtn, &QPushButton::clicked, TreeTreeView, &QTreeWidget::collapseAll);
  // itemChanged also fires for check states set by Prepare and RefreshTicks; building_ filters
  // those out so a term is not toggled back.
  connect(TreeTreeView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* entry, int) {
    if (!building_) EntryChanged(entry);
  });
  connect(TreeSelectedBitBtn, &QPushButton::clicked, this, [this] {
    // The list is asked for only when at least one term is ticked; with none, the click does
    // nothing.
    if (ticked_.size() > 0) emit listRequested();
  });
  setTabOrder(TreeKeyEdit, TreeSelectedBitBtn);
  setTabOrder(TreeSelectedBitBtn, TreeTreeView);
  setTabOrder(TreeTreeView, TreeTreeBitBtn);
  // Sets the counter caption at start, before any tree is loaded.
  RefreshTicks();
}

void TreePage::Prepare(const TreeParams& params, const std::string& database) {
  params_ = params;
  // Every new item gets setCheckState, which would emit itemChanged; building_ holds that off
  // until the tree is complete.
  building_ = true;
  TreeTreeView->clear();
  AnswerList lines;
  // While the workstation is busy no text is read, so lines stays empty and the page shows an
  // empty tree.
  if (!workstation_.Busy())
    workstation_.resources().GetServerText(params.system_path ? kCommonFiles : kDatabaseSettings,
                                           params.system_path ? std::string() : database, params.file, lines);
  std::string text;
  for (const TaggedLine& line : lines) text += AnsiToUtf8(line.text) + "\n";
  std::vector<QTreeWidgetItem*> parents;  // the last entry of each depth
  for (const TreeEntry& entry : ReadClassTree(text)) {
    auto* item = new QTreeWidgetItem(QStringList{VocabularyText(entry.text)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    // parents holds one item per depth above the entry, and cutting it to the entry's depth leaves
    // its parent last. Depths 0,1,2,1 give A at top level, B under A, C under B, then D under A
    // again, since resize(1) drops B and C.
    parents.resize(static_cast<size_t>(entry.depth));
    if (parents.empty()) {
      TreeTreeView->addTopLevelItem(item);
    } else {
      parents.back()->addChild(item);
    }
    parents.push_back(item);
  }
  building_ = false;
  TreeTreeView->collapseAll();
  if (TreeTreeView->topLevelItemCount() > 0) TreeTreeView->setCurrentItem(TreeTreeView->topLevelItem(0));
  TreeKeyEdit->clear();
  // Items were all created unchecked; this ticks those whose text is already in the shared list
  // and updates the counter.
  RefreshTicks();
}

void TreePage::Locate(const QString& typed) {
  // Both sides are upper-cased, and the iterator walks items in tree order, including those under
  // collapsed parents; an empty key matches the first item.
  const std::string key = Utf8UpperCase(typed.toStdString());
  for (QTreeWidgetItemIterator it(TreeTreeView); *it; ++it) {
    if (Utf8UpperCase((*it)->text(0).toStdString()).starts_with(key)) {
      TreeTreeView->setCurrentItem(*it);
      return;
    }
  }
}

bool TreePage::SelectText(const QString& text) {
  for (QTreeWidgetItemIterator it(TreeTreeView); *it; ++it) {
    // Unlike Locate, this comparison is exact and keeps letter case.
    if ((*it)->text(0) == text) {
      TreeTreeView->setCurrentItem(*it);
      return true;
    }
  }
  return false;
}

void TreePage::EntryChanged(QTreeWidgetItem* entry) {
  const std::string text = entry->text(0).toStdString();
  // Returns when the box already agrees with the list, so a change the list already reflects is
  // not toggled a second time.
  if ((entry->checkState(0) == Qt::Checked) == (ticked_.IndexOfTerm(text) >= 0)) return;
  ticked_.ToggleTerm(text);
  // Redraws every box, so other entries with the same text follow this one, and updates the
  // counter.
  RefreshTicks();
  emit tickedChanged();
}

void TreePage::RefreshTicks() {
  building_ = true;
  // Entries are matched to ticked terms by their full text.
  for (QTreeWidgetItemIterator it(TreeTreeView); *it; ++it)
    (*it)->setCheckState(0, ticked_.IndexOfTerm((*it)->text(0).toStdString()) >= 0 ? Qt::Checked : Qt::Unchecked);
  building_ = false;
  TreeSelectedBitBtn->setText(TickedCounter(workstation_, ticked_.size()));
  TreeSelectedBitBtn->setAccessibleName(TreeSelectedBitBtn->text());
}

}  // namespace talum
