#pragma once
// The main window of a reader workstation with reader cards, made as talumr
// makes it (the registration window over the main window, the order road),
// against a real talumd serving the demo library. A test prepares the server's
// files, then calls Start.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/connect_form.h"
#include "app/label_form.h"
#include "app/qt_worksheet_helpers.h"
#include "app/rmain_form.h"
#include "reader/qt_order_road.h"
#include "reader/registr_form.h"
#include "station/qt_window_passes.h"
#include "station/wait_form.h"
#include "modal_steps.h"
#include "recording_prompt.h"
#include "talumd_process.h"
#include "test_workstation.h"

namespace talum::testing {

class CardMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!TalumdProcess::Available(&why)) GTEST_SKIP() << why;
    ASSERT_TRUE(work_.isValid());
  }

  // Starts the server, makes the windows and runs the start sequence until the
  // main window started or closed; `at_registration` runs in the registration
  // window the start shows.
  void Start(std::function<void()> at_registration = {}) {
    ASSERT_TRUE(talumd_.Start());
    workstation_ = std::make_unique<Workstation>(
        TestStartupFiles(talumd_.Port(), "reader", "reader", work_.path().toStdString() + "/"), prompt_,
        TransportTimeouts{2000, 10000});
    splash_ = std::make_unique<TLabelForm>(workstation_->catalogue(), ResolveFontFace("DejaVu Sans"));
    main_ = std::make_unique<TRmainForm>(*workstation_);
    connect_ = std::make_unique<TConnectForm>(*workstation_);
    registration_ = std::make_unique<TRegistrForm>(*workstation_, main_.get());
    orders_ = std::make_unique<OrderRoad>(*workstation_, *registration_, main_.get(),
                                          WorkstationWorksheetHelpers(*workstation_, nullptr));
    wait_ = std::make_unique<TWaitForm>(workstation_->engine(), TransportTimeouts{2000, 10000});
    main_->SetCompanions(
        {splash_.get(), connect_.get(), wait_.get(), nullptr, registration_.get(), nullptr, nullptr, orders_.get()});
    main_->resize(1000, 700);
    QObject::connect(main_.get(), &TRmainForm::closed, [this] { closed_ = true; });
    QObject::connect(main_.get(), &TRmainForm::readerChanged, [this] { ++reader_changes_; });
    if (at_registration) OnceShown(registration_.get(), std::move(at_registration));
    ASSERT_TRUE(QTest::qWaitFor([this] { return main_->started() || closed_; }, 30000));
  }

  // In the registration window: the reader's identifier typed, then "log in".
  void LogInAs(const char* identifier) {
    registration_->regEdit()->clear();
    TypeText(registration_->regEdit(), identifier);
    registration_->regButton()->click();
  }
  std::vector<std::string> Notices() const { return prompt_.Texts(); }
  const std::string& Message(int n) const { return workstation_->Message(n); }

  QTemporaryDir work_;
  TalumdProcess talumd_;
  RecordingPrompt prompt_;
  std::unique_ptr<Workstation> workstation_;
  std::unique_ptr<TLabelForm> splash_;
  std::unique_ptr<TRmainForm> main_;
  std::unique_ptr<TConnectForm> connect_;
  std::unique_ptr<TRegistrForm> registration_;
  std::unique_ptr<OrderRoad> orders_;
  std::unique_ptr<TWaitForm> wait_;
  bool closed_ = false;
  int reader_changes_ = 0;
};

}  // namespace talum::testing
