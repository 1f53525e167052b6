// One QApplication for every window test of this program; the tests run under
// the offscreen platform (QT_QPA_PLATFORM=offscreen, set by the build).
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "display/qt_display_web_page.h"

namespace {

class QtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The display browser: its engine needs the shared context and the record
    // links' schemes set before the application exists, and runs without its
    // sandbox when the tests run as root.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    talum::RegisterDisplayUrlSchemes();
    application_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "widgets_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] testing::Environment* const kQtEnvironment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
