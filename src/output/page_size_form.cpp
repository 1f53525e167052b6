/*
 * Runs the page setup window over a PageSetup. Load reads the profile and the installed font
 * families into page_ and prefix_, ShowPage copies a page into the widgets, and FieldsPage reads
 * one back. Picking a paper or an orientation rebuilds the page from the fields through
 * ChoosePaper or SetOrientation and shows it again, so the other fields keep what was typed. OK
 * stores the fields in page_ and its RTF prefix before closing. The default button writes them to
 * a copy of the profile handed back to the workstation, leaving page_ as it is.
 */
#include "output/page_size_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "output/print_dialog_rules.h"
#include "output/qt_mnemonics.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"

namespace talum {
namespace {

namespace m = msg::printing;

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
QString Reference(int message) { return QString("@%1").arg(message); }

// A length in centimetres: "." as the decimal point whatever the locale, the
// arrows step a millimetre.
QDoubleSpinBox* LengthField(QWidget* owner, const char* name) {
  auto* field = new QDoubleSpinBox(owner);
  field->setObjectName(name);
  // The C locale fixes "." as the decimal point, as the profile keys write it.
  field->setLocale(QLocale::c());
  field->setDecimals(2);
  field->setSingleStep(0.1);
  // The same ceiling of 1000 that ParseCentimetres accepts, and no negative lengths.
  field->setRange(0, 1000);
  field->setKeyboardTracking(true);
  return field;
}

}  // namespace

TFormPageSize::TFormPageSize(Workstation& workstation, QWidget* parent)
    : QDialog(parent), workstation_(workstation) {
  setObjectName("FormPageSize");
  setWindowTitle(Reference(m::kPageSetup));

  ComboBoxPageSize = new QComboBox(this);
  ComboBoxPageSize->setObjectName("ComboBoxPageSize");
  // Items follow kPaperSizes, so a combo index is a paper index both ways.
  for (const PaperSize& paper : kPaperSizes) ComboBoxPageSize->addItem(Text(paper.name));
  EditWidth = LengthField(this, "EditWidth");
  EditHeight = LengthField(this, "EditHeight");

  auto* orientation_box = new QGroupBox(Reference(m::kOrientation), this);
  RadioGroupOr = new QButtonGroup(this);
  RadioGroupOr->setObjectName("RadioGroupOr");
  auto* orientation_layout = new QVBoxLayout(orientation_box);
  for (const auto& [id, message] : {std::pair{0, m::kPortrait}, std::pair{1, m::kLandscape}}) {
    auto* item = new QRadioButton(Reference(message), orientation_box);
    item->setObjectName(QString("RadioGroupOr%1").arg(id));
    // Ids 0 portrait and 1 landscape are what ShowPage checks and FieldsPage reads through
    // checkedId.
    RadioGroupOr->addButton(item, id);
    orientation_layout->addWidget(item);
  }

  auto* margins_box = new QGroupBox(Reference(m::kMargins), this);
  auto* margins = new QFormLayout(margins_box);
  EditLeft = LengthField(margins_box, "EditLeft");
  EditRight = LengthField(margins_box, "EditRight");
  EditUp = LengthField(margins_box, "EditUp");
  EditDown = LengthField(margins_box, "EditDown");
  QLabel* margin_labels[4];
  const std::pair<QDoubleSpinBox*, int> margin_fields[] = {
      {EditLeft, m::kLeft}, {EditRight, m::kRight}, {EditUp, m::kTop}, {EditDown, m::kBottom}};
  for (int i = 0; i < 4; ++i) {
    margin_labels[i] = new QLabel(Reference(margin_fields[i].second), margins_box);
    margin_labels[i]->setBuddy(margin_fields[i].first);
    margins->addRow(margin_labels[i], margin_fields[i].first);
  }

  ComboBoxFont = new QComboBox(this);
  ComboBoxFont->setObjectName("ComboBoxFont");

  ButtonOK = NamedButton(Reference(344), "ButtonOK", this);
  ButtonOK->setDefault(true);
  ButtonDefault = NamedButton(Reference(641), "ButtonDefault", this);
  // With auto-default off here and on Cancel, Enter while either is focused still presses OK.
  ButtonDefault->setAutoDefault(false);
  ButtonCancel = NamedButton(Reference(312), "ButtonCancel", this);
  ButtonCancel->setAutoDefault(false);

  auto* paper = new QFormLayout;
  auto* paper_label = new QLabel(Reference(m::kPaperSize), this);
  auto* width_label = new QLabel(Reference(m::kWidth), this);
  auto* height_label = new QLabel(Reference(m::kHeight), this);
  auto* font_label = new QLabel(Reference(m::kFont), this);
  paper_label->setBuddy(ComboBoxPageSize);
  width_label->setBuddy(EditWidth);
  height_label->setBuddy(EditHeight);
  font_label->setBuddy(ComboBoxFont);
  paper->addRow(paper_label, ComboBoxPageSize);
  paper->addRow(width_label, EditWidth);
  paper->addRow(height_label, EditHeight);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addLayout(paper);
  left->addWidget(orientation_box);
  columns->addLayout(left);
  columns->addWidget(margins_box);
  auto* font_row = new QFormLayout;
  font_row->addRow(font_label, ComboBoxFont);
  auto* buttons = ButtonRow({ButtonOK, ButtonDefault, ButtonCancel});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(font_row);
  layout->addLayout(buttons);

  // The keyboard goes down the paper column, then the margins, the font, the buttons.
  QWidget* chain[] = {ComboBoxPageSize, EditWidth, EditHeight, RadioGroupOr->button(0), RadioGroupOr->button(1),
                      EditLeft, EditRight, EditUp, EditDown, ComboBoxFont, ButtonOK, ButtonDefault, ButtonCancel};
  for (size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);

  // activated comes only from the user's choice, not from setCurrentIndex in ShowPage, so showing
  // a page does not run ComboBoxPageSizeChange again.
  connect(ComboBoxPageSize, &QComboBox::activated, this, &TFormPageSize::ComboBoxPageSizeChange);
  // idClicked likewise comes only from clicks, not from setChecked in ShowPage.
  connect(RadioGroupOr, &QButtonGroup::idClicked, this, &TFormPageSize::RadioGroupOrClick);
  connect(ButtonOK, &QPushButton::clicked, this, &TFormPageSize::ButtonOKClick);
  connect(ButtonDefault, &QPushButton::clicked, this, &TFormPageSize::ButtonDefaultClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  LocaliseWindow(this, workstation_.catalogue());
  AddMnemonics({paper_label, width_label, height_label, RadioGroupOr->button(0), RadioGroupOr->button(1),
                margin_labels[0], margin_labels[1], margin_labels[2], margin_labels[3], font_label});
  for (QRadioButton* item : {static_cast<QRadioButton*>(RadioGroupOr->button(0)),
                             static_cast<QRadioButton*>(RadioGroupOr->button(1))})
    item->setAccessibleName(orientation_box->title() + " " + item->text().remove('&'));
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
  ShowPage(page_);
}

void TFormPageSize::Load() {
  PageSetup page;
  std::vector<std::string> installed;
  // The same family list fills the font combo and checks the profile's font in LoadPageSetup.
  for (const QString& family : QFontDatabase::families()) installed.push_back(family.toStdString());
  // Starts from a default PageSetup, so keys missing in the profile take the defaults rather than
  // the values last shown.
  LoadPageSetup(workstation_.profile(), installed, workstation_.files().fonts.face, page);
  {
    // The blocker keeps the font list from emitting signals while it is cleared and refilled.
    const QSignalBlocker quiet(ComboBoxFont);
    ComboBoxFont->clear();
    for (const std::string& family : installed) ComboBoxFont->addItem(Text(family));
  }
  page_ = page;
  // prefix_ is kept in step with page_ here and in TakeFields.
  prefix_ = RtfPagePrefix(page_);
  ShowPage(page_);
  loaded_ = true;
}

void TFormPageSize::ShowPage(const PageSetup& page) {
  ComboBoxPageSize->setCurrentIndex(page.paper);
  EditWidth->setValue(page.width);
  EditHeight->setValue(page.height);
  // Width and height are typed only for the custom paper.
  EditWidth->setReadOnly(page.paper != kCustomPaper);
  EditHeight->setReadOnly(page.paper != kCustomPaper);
  RadioGroupOr->button(page.landscape ? 1 : 0)->setChecked(true);
  EditLeft->setValue(page.left);
  EditRight->setValue(page.right);
  EditUp->setValue(page.top);
  EditDown->setValue(page.bottom);
  // A font not in the list leaves the current selection.
  const int font = ComboBoxFont->findText(Text(page.font));
  if (font >= 0) ComboBoxFont->setCurrentIndex(font);
}

PageSetup TFormPageSize::FieldsPage() const {
  PageSetup page;
  // No selection reads as paper 0, so SavePageSetup never indexes kPaperSizes with -1.
  page.paper = ComboBoxPageSize->currentIndex() < 0 ? 0 : ComboBoxPageSize->currentIndex();
  page.width = EditWidth->value();
  page.height = EditHeight->value();
  page.landscape = RadioGroupOr->checkedId() == 1;
  page.left = EditLeft->value();
  page.right = EditRight->value();
  page.top = EditUp->value();
  page.bottom = EditDown->value();
  // With an empty font list the font stays the one page_ already holds.
  page.font = ComboBoxFont->currentIndex() >= 0 ? ComboBoxFont->currentText().toStdString() : page_.font;
  return page;
}

void TFormPageSize::ComboBoxPageSizeChange(int paper) {
  PageSetup page = FieldsPage();
  // The new paper's sizes replace width and height in the current orientation, while margins and
  // font keep the typed values; the custom paper starts at 11 by 23 cm in portrait.
  ChoosePaper(page, paper);
  ShowPage(page);
}

void TFormPageSize::RadioGroupOrClick(int item) {
  PageSetup page = FieldsPage();
  // The fields are swapped only when they do not already fit the new orientation.
  SetOrientation(page, item == 1);
  ShowPage(page);
}

void TFormPageSize::TakeFields() {
  page_ = FieldsPage();
  prefix_ = RtfPagePrefix(page_);
}

void TFormPageSize::ButtonOKClick() {
  TakeFields();
  accept();
}

void TFormPageSize::ButtonDefaultClick() {
  // The profile is copied, changed and handed back as a whole; the dialog stays open and page_
  // keeps its value until OK.
  IniStore profile = workstation_.profile();
  SavePageSetup(FieldsPage(), profile);
  workstation_.SetProfile(std::move(profile));
}

}  // namespace talum
