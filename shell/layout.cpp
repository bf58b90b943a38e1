/*
 * Plain integer arithmetic from panel sizes to the positions of controls; nothing is stored, and
 * each call returns a fresh struct.
 */
#include "shell/layout.h"

#include <algorithm>

namespace quorvine {

int BoardSide(int panelWidth, int panelHeight, int sidePanelWidth, int gaugeWidth) {
  // Panel 800 x 600, side panel 200, gauge 20: min(600, 800 - 200 - 20 = 580) gives a board of
  // 580.
  return std::min(panelHeight, panelWidth - sidePanelWidth - gaugeWidth);
}

TSidePanelStack SidePanelStack(int height, const TSidePanelSizes& sizes) {
  TSidePanelStack stack{};
  // Button14 takes BRemis's height, and each row leaves a gap of 2 pixels. With height 600 and the
  // default sizes: Button14 573, BRemis 546, BVzdat and BDT 519, BNavrat 492, labels 467,
  // RGPostaveni 404, grid height 386.
  stack.Button14Top = height - sizes.BRemisHeight - 2;
  stack.BRemisTop = stack.Button14Top - sizes.BRemisHeight - 2;
  stack.BVzdatTop = stack.BRemisTop - sizes.BVzdatHeight - 2;
  // BDT shares BVzdat's row.
  stack.BDTTop = stack.BVzdatTop;
  stack.BNavratTop = stack.BDTTop - sizes.BNavratHeight - 2;
  stack.LabelsTop = stack.BNavratTop - 25;
  stack.RGPostaveniTop = stack.LabelsTop - sizes.RGPostaveniHeight - 5;
  stack.GridHeight = stack.RGPostaveniTop - sizes.GridTop - 2;
  return stack;
}

TSidePanelStack OnlineSidePanelStack(int height, const TSidePanelSizes& sizes) {
  TSidePanelStack stack{};
  // BRemis stands at the bottom, and Button14 shares its row.
  stack.BRemisTop = height - sizes.BRemisHeight - 2;
  stack.Button14Top = stack.BRemisTop;
  stack.BVzdatTop = stack.BRemisTop - sizes.BVzdatHeight - 2;
  stack.BDTTop = stack.BVzdatTop;
  // BNavrat shares BVzdat's row, so the labels are measured from BVzdat.
  stack.BNavratTop = stack.BVzdatTop;
  stack.LabelsTop = stack.BVzdatTop - 25;
  stack.RGPostaveniTop = stack.LabelsTop - sizes.RGPostaveniHeight - 5;
  stack.GridHeight = stack.RGPostaveniTop - sizes.GridTop - 2;
  return stack;
}

TMenuColumn MenuColumn(int width, int height, int buttonWidth, int buttonHeight, int imageWidth) {
  TMenuColumn column{};
  column.ButtonLeft = (width - buttonWidth) / 2;
  // The first button sits 120 above the centre, and each later button 40 lower. Height 700 with
  // button height 25 gives 675 / 2 - 120 = 217.
  column.Button1Top = (height - buttonHeight) / 2 - 120;
  column.Button13Top = column.Button1Top + 40;
  column.Button2Top = column.Button13Top + 40;
  column.Button4Top = column.Button2Top + 40;
  column.Button8Top = column.Button4Top + 40;
  // The two images meet at the centre line: Image5 ends where Image7 starts.
  column.Image5Left = width / 2 - imageWidth;
  column.Image7Left = width / 2;
  column.ImagesTop = column.Button1Top + 13;
  column.SpinEdit1Top = column.Button8Top + 22;
  column.SpinEdit2Top = column.Button8Top + 64;
  return column;
}

}  // namespace quorvine
