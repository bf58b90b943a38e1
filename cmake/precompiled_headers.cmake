# Precompiled headers (QUORVINE_PCH, on in ./test.sh): Qt's widget headers
# and GoogleTest's make most of the compile time of the window's sources
# and of the tests. One header is compiled per group and the others of the
# group reuse it; a target missing here (or renamed) only builds slower.
if(NOT QUORVINE_PCH)
  return()
endif()

set(quorvine_pch_std <algorithm> <array> <functional> <memory> <optional> <string> <vector>)
set(quorvine_pch_qt <QApplication> <QCheckBox> <QComboBox> <QDir> <QFile> <QLabel> <QLineEdit> <QListWidget>
                    <QPainter> <QPlainTextEdit> <QPushButton> <QString> <QTimer> <QWidget>)

# The window's libraries: one header, made for the control kit.
if(TARGET quorvine_kit)
  target_precompile_headers(quorvine_kit PRIVATE ${quorvine_pch_std} ${quorvine_pch_qt})
  foreach(target quorvine_window quorvine_assembly)
    if(TARGET ${target})
      target_precompile_headers(${target} REUSE_FROM quorvine_kit)
    endif()
  endforeach()
endif()

# The window's tests: one header, made for their support library. Not
# <QTest>: it reads QT_TESTCASE_BUILDDIR, which Qt defines per folder, so
# its header would not fit the tests of another folder.
if(TARGET quorvine_test_support)
  target_precompile_headers(quorvine_test_support PRIVATE ${quorvine_pch_std} ${quorvine_pch_qt} <gtest/gtest.h>)
  foreach(target quorvine_test_main quorvine_online_fixture game_tests shell_tests app_tests online_tests link_tests
                 cluster_tests)
    if(TARGET ${target})
      target_precompile_headers(${target} REUSE_FROM quorvine_test_support)
    endif()
  endforeach()
endif()

# The tests without a window: GoogleTest's header.
if(TARGET quorvine_board_fixture)
  target_precompile_headers(quorvine_board_fixture PRIVATE ${quorvine_pch_std} <gtest/gtest.h>)
  foreach(target engine_tests computer_tests records_tests tool_tests)
    if(TARGET ${target})
      target_precompile_headers(${target} REUSE_FROM quorvine_board_fixture)
    endif()
  endforeach()
endif()
