#pragma once
// A main window started against a real talumd serving the demo library, logged
// in as the demo reader with the universal-reader profile (no registration
// window), the first database open.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "app/connect_form.h"
#include "app/label_form.h"
#include "app/rmain_form.h"
#include "station/qt_window_passes.h"
#include "station/wait_form.h"
#include "recording_prompt.h"
#include "talumd_process.h"
#include "test_workstation.h"

namespace talum::testing {

struct StartedMainWindow {
  // Empty when the window started; otherwise why not (a missing server skips).
  // `prepare` may change the server's files before it starts.
  std::string Start(bool& skipped, const std::function<void()>& prepare = {}) {
    skipped = !TalumdProcess::Available(&why);
    if (skipped) return why;
    talumd.UseUniversalReader();
    if (prepare) prepare();
    if (!talumd.Start()) return "talumd did not start";
    workstation = std::make_unique<Workstation>(
        TestStartupFiles(talumd.Port(), "reader", "reader", work.path().toStdString() + "/"), prompt,
        TransportTimeouts{2000, 10000});
    splash = std::make_unique<TLabelForm>(workstation->catalogue(), ResolveFontFace("DejaVu Sans"));
    main = std::make_unique<TRmainForm>(*workstation);
    connect = std::make_unique<TConnectForm>(*workstation);
    wait = std::make_unique<TWaitForm>(workstation->engine(), TransportTimeouts{2000, 10000});
    main->SetCompanions({splash.get(), connect.get(), wait.get(), nullptr});
    main->resize(1000, 700);
    if (!QTest::qWaitFor([this] { return main->started(); }, 30000)) return "the start sequence did not end";
    return {};
  }

  std::string WorkFolder() const { return work.path().toStdString() + "/talumwrk/"; }

  std::string why;
  QTemporaryDir work;
  TalumdProcess talumd;
  RecordingPrompt prompt;
  std::unique_ptr<Workstation> workstation;
  std::unique_ptr<TLabelForm> splash;
  std::unique_ptr<TRmainForm> main;
  std::unique_ptr<TConnectForm> connect;
  std::unique_ptr<TWaitForm> wait;
};

// A test fixture over a started main window. A derived fixture's SetUp calls
// this one first and returns when it skipped or failed.
class StartedMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bool skipped = false;
    const std::string why = window_.Start(skipped, [this] { PrepareServer(); });
    if (skipped) GTEST_SKIP() << why;
    ASSERT_TRUE(why.empty()) << why;
    main_ = window_.main.get();
    workstation_ = window_.workstation.get();
  }
  bool Stopped() const { return IsSkipped() || HasFatalFailure(); }
  // Changes the server's files before it starts.
  virtual void PrepareServer() {}

  StartedMainWindow window_;
  QTemporaryDir& work_ = window_.work;
  TalumdProcess& talumd_ = window_.talumd;
  RecordingPrompt& prompt_ = window_.prompt;
  Workstation* workstation_ = nullptr;
  TRmainForm* main_ = nullptr;
};

}  // namespace talum::testing
