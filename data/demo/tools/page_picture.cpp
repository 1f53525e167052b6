// Draws the demo library's page picture (the first stanza of Pushkin's "Зимнее утро"
// set as a printed page) and writes the catalogue record that describes it, with a
// field 955 per word giving the word's box on the picture (see src/server/README.md,
// "Page words"). Both outputs are kept in the repository; run this again only to
// change the page:
//
//   g++ -std=c++20 -fPIC data/demo/tools/page_picture.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/page_picture
//   QT_QPA_PLATFORM=offscreen /tmp/page_picture \
//       data/demo/src/db/CAT/pages/pushkin_zimnee_utro.jpg > data/demo/tools/lists/page_records.txt

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 460;
constexpr int kMargin = 60;

const char* const kTitle = "Зимнее утро";
const char* const kLines[] = {
    "Мороз и солнце; день чудесный!", "Ещё ты дремлешь, друг прелестный —",
    "Пора, красавица, проснись:",     "Открой сомкнуты негой взоры",
    "Навстречу северной Авроры,",     "Звездою севера явись!",
};

struct Word {
  QString text;
  QRect box;
};

// Letters (and hyphens inside a word) make words; punctuation and dashes do not.
bool IsWordChar(QChar c) { return c.isLetterOrNumber(); }

// Draws a line at (x, baseline) and adds the boxes of its words.
void DrawLine(QPainter& painter, const QString& line, int x, int baseline, std::vector<Word>& words) {
  const QFontMetrics metrics(painter.font());
  painter.drawText(x, baseline, line);
  int i = 0;
  while (i < line.size()) {
    while (i < line.size() && !IsWordChar(line[i])) ++i;
    const int start = i;
    while (i < line.size() && IsWordChar(line[i])) ++i;
    if (i == start) continue;
    const int left = x + metrics.horizontalAdvance(line.left(start));
    const int right = x + metrics.horizontalAdvance(line.left(i));
    words.push_back({line.mid(start, i - start),
                     QRect(QPoint(left, baseline - metrics.ascent()), QPoint(right, baseline + metrics.descent()))});
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: page_picture OUT.jpg > RECORD.txt\n");
    return 2;
  }
  QImage page(kWidth, kHeight, QImage::Format_RGB32);
  page.fill(QColor(250, 246, 234));
  QPainter painter(&page);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(QColor(30, 30, 30));

  std::vector<Word> words;
  QFont title("DejaVu Serif");
  title.setPixelSize(30);
  title.setBold(true);
  painter.setFont(title);
  int baseline = kMargin + 30;
  DrawLine(painter, QString::fromUtf8(kTitle), kMargin, baseline, words);

  QFont text("DejaVu Serif");
  text.setPixelSize(24);
  painter.setFont(text);
  baseline += 30;
  for (const char* line : kLines) {
    baseline += 42;
    DrawLine(painter, QString::fromUtf8(line), kMargin + 20, baseline, words);
  }
  QFont signature("DejaVu Serif");
  signature.setPixelSize(20);
  signature.setItalic(true);
  painter.setFont(signature);
  DrawLine(painter, QString::fromUtf8("А. С. Пушкин, 1829"), kWidth - kMargin - 210, kHeight - kMargin + 10, words);
  painter.end();
  if (!page.save(QString::fromLocal8Bit(argv[1]), "JPG", 85)) {
    std::fprintf(stderr, "page_picture: cannot write %s\n", argv[1]);
    return 1;
  }

  std::printf("#200: ^aЗимнее утро^eстраница книги^fА. С. Пушкин\n");
  std::printf("#700: ^aПушкин^bА. С.^gАлександр Сергеевич\n");
  std::printf("#330: ^aСтраница книги в картинке: слова, найденные поиском по тексту, "
              "подчёркнуты на ней.\n");
  std::printf("#920: PAZK\n");
  std::printf("#956: ^apushkin_zimnee_utro.jpg\n");
  for (const Word& word : words) {
    std::printf("#955: ^A%s^B%d,%d,%d,%d\n", word.text.toUtf8().constData(), word.box.left(), word.box.top(),
                word.box.right(), word.box.bottom());
  }
  std::printf("*****\n");
  return 0;
}
