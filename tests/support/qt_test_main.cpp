// The main of the window's tests: one application object, the program's
// own, on the offscreen platform for the whole run.
#include <gtest/gtest.h>

#include "kit/guarded_application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  quorvine::TGuardedApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
