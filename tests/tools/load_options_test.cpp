// quorvine-load's command line and its limit of open files, without a
// server: the bounds of each option, and a run that cannot fit refused
// before it starts.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "tools/load_tool/file_limit.h"
#include "tools/load_tool/options.h"

namespace quorvine::load {
namespace {

// The message of the usage error that arguments give; "" when none.
std::string Refusal(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"--gateway", "Gateway.dat"});
  try {
    ParseOptions(arguments);
  } catch (const TUsageError& error) {
    return error.what();
  }
  return "";
}

TEST(LoadOptions, EachNumberHoldsItsBoundsAndRefusesWhatLiesOutside) {
  struct TCase {
    std::vector<std::string> Arguments;
    // "" for accepted.
    std::string Message;
  };
  const TCase cases[] = {
      {{"--clients", "20000"}, ""},
      {{"--clients", "20001"}, "--clients takes a number from 1 to 20000"},
      {{"--clients", "0"}, "--clients takes a number from 1 to 20000"},
      {{"--clients", "5001"}, ""},
      {{"--seconds", "600"}, ""},
      {{"--seconds", "601"}, "--seconds takes a number from 1 to 600"},
      {{"--threads", "64"}, ""},
      {{"--threads", "65"}, "--threads takes a number from 1 to 64"},
      {{"--accounts", "100000"}, ""},
      {{"--accounts", "100001"}, "--accounts takes a number from 1 to 100000"},
      {{"--rate", "0"}, "--rate takes a number from 1 to 100000"},
      {{"--clients", "2e3"}, "--clients takes a number"},
      {{"--clients", ""}, "--clients takes a number"},
      // Enough accounts to seed for the most clients, and never fewer
      // than the clients.
      {{"--seed", "--accounts", "20000", "--clients", "20000"}, ""},
      {{"--seed", "--accounts", "19999", "--clients", "20000"}, "--accounts must be at least --clients"},
      {{"--mode", "closed"}, "--mode takes secure or open"},
      {{"--host", "x"}, "unknown option --host"},
  };
  for (const TCase& c : cases) {
    const std::string refusal = Refusal(c.Arguments);
    // The whole message's beginning; an accepted line gives none at all.
    EXPECT_EQ(c.Message.empty() ? refusal : refusal.substr(0, c.Message.size()), c.Message)
        << c.Arguments[0] << " " << c.Arguments[1];
  }
  EXPECT_EQ(ParseOptions({"--gateway", "G", "--clients", "20000"}).Clients, 20000);
}

TEST(LoadOptions, TheClientsOfASecureServerNeedADescriptorEach) {
  // An open server's clients share the workers' connections.
  EXPECT_LT(FilesNeeded(20000, 16, false), 100);
  EXPECT_GE(FilesNeeded(20000, 16, true), 20000 + 16);
  EXPECT_GT(FilesNeeded(20000, 64, true), FilesNeeded(20000, 16, true));
  EXPECT_NO_THROW(CheckFilesFit(FilesNeeded(5000, 16, true), 20000));
  try {
    CheckFilesFit(FilesNeeded(20000, 16, true), 20000);
    ADD_FAILURE() << "20000 clients fit under 20000 files";
  } catch (const TUsageError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("may open 20000"), std::string::npos) << message;
    EXPECT_NE(message.find("--clients"), std::string::npos) << message;
  }
}

TEST(LoadOptions, TheFileLimitRisesToTheHardLimit) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  // Lowered first, so that there is something to raise.
  rlimit lowered = before;
  lowered.rlim_cur = std::min<rlim_t>(before.rlim_max, 256);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  const long raised = RaiseFileLimit();
  rlimit after{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &after), 0);
  EXPECT_EQ(after.rlim_cur, before.rlim_max);
  if (before.rlim_max != RLIM_INFINITY) {
    EXPECT_EQ(raised, static_cast<long>(before.rlim_max));
  }
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
}

}  // namespace
}  // namespace quorvine::load
