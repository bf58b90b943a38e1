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
  foreach(target quorvine_shell quorvine_assembly)
    if(TARGET ${target})
      target_precompile_headers(${target} REUSE_FROM quorvine_kit)
    endif()
  endforeach()
endif()

# The window's tests: one header per test folder. Qt defines
# QT_TESTCASE_BUILDDIR as each target's folder, and GCC takes no header made
# under another value of a macro. (The few sources of tests/support/ and
# tests/app/ go without.)
set(quorvine_pch_tests ${quorvine_pch_std} ${quorvine_pch_qt} <gtest/gtest.h>)
foreach(target game_tests shell_tests)
  if(TARGET ${target})
    target_precompile_headers(${target} PRIVATE ${quorvine_pch_tests})
  endif()
endforeach()
if(TARGET quorvine_online_fixture)
  target_precompile_headers(quorvine_online_fixture PRIVATE ${quorvine_pch_tests})
  foreach(target online_tests link_tests cluster_tests)
    if(TARGET ${target})
      target_precompile_headers(${target} REUSE_FROM quorvine_online_fixture)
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
