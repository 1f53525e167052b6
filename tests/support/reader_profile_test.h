#pragma once
// A workstation logged in with the reader workstation's profile (user "reader")
// against a real talumd serving the demo library: the set-up the reader
// services' tests share. A derived fixture changes the server's files in
// PrepareServer and makes its own objects in its SetUp after this one's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/session.h"
#include "reader/reader_check.h"
#include "station/ini_store.h"
#include "recording_prompt.h"
#include "talumd_process.h"
#include "test_workstation.h"

namespace talum::testing {

class ReaderProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!TalumdProcess::Available(&why)) GTEST_SKIP() << why;
    PrepareServer();
    ASSERT_TRUE(talumd_.Start());
    workstation_ =
        std::make_unique<Workstation>(TestStartupFiles(talumd_.Port()), prompt_, TransportTimeouts{2000, 10000});
    const LoginOutcome login = LogIn(workstation_->engine(), "127.0.0.1", talumd_.Port(), "R", "reader", "reader");
    ASSERT_EQ(login.step, LoginStep::kRegistered);
    profile_text_ = login.profile;
    workstation_->SetProfile(IniStore::Parse(profile_text_));
  }
  // Changes the server's files before it starts.
  virtual void PrepareServer() {}
  bool Stopped() const { return IsSkipped() || HasFatalFailure(); }

  // The reader logs in as the registration window would; the notices of the
  // check are forgotten.
  void LogInReader(const std::string& identifier) {
    ReaderCheck check(*workstation_);
    ASSERT_TRUE(check.FullCheck(identifier));
    workstation_->reader().identifier = identifier;
    prompt_.records.clear();
  }
  std::vector<std::string> Notices() const { return prompt_.Texts(); }
  const std::string& Message(int n) const { return workstation_->Message(n); }

  TalumdProcess talumd_;
  RecordingPrompt prompt_;
  std::unique_ptr<Workstation> workstation_;
  std::string profile_text_;
};

}  // namespace talum::testing
