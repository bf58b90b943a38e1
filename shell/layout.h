// The figures of the window's layout rules, worked out from panel sizes.
// Every halving is an integer division.
#pragma once

namespace quorvine {

// Side of the square board in the game screen: the panel's height, or its
// width less the side panel and the gauge beside it when that is smaller.
int BoardSide(int panelWidth, int panelHeight, int sidePanelWidth, int gaugeWidth);

// The side panel's controls, stacked up from its bottom edge.
struct TSidePanelStack {
  int Button14Top, BRemisTop, BVzdatTop, BDTTop, BNavratTop, LabelsTop, RGPostaveniTop, GridHeight;
};
struct TSidePanelSizes {
  int BRemisHeight = 25, BVzdatHeight = 25, BNavratHeight = 25, RGPostaveniHeight = 58, GridTop = 16;
};
TSidePanelStack SidePanelStack(int height, const TSidePanelSizes& sizes);
// The same stack in an online game whose chat shares the side panel: the
// rows of the take-back and back-to-menu buttons, hidden there, go to the
// move list and the chat (those buttons take the rows below them).
TSidePanelStack OnlineSidePanelStack(int height, const TSidePanelSizes& sizes);

// The menu's centred column of buttons and what hangs from it.
struct TMenuColumn {
  int ButtonLeft, Button1Top, Button13Top, Button2Top, Button4Top, Button8Top;
  int Image5Left, Image7Left, ImagesTop, SpinEdit1Top, SpinEdit2Top;
};
TMenuColumn MenuColumn(int width, int height, int buttonWidth, int buttonHeight, int imageWidth);

}  // namespace quorvine
