// The layout of the online panels, which cover the whole window: the lobby
// (games on the left, players and the lobby's buttons on the right, the
// news and the chat between them) and the ladder (its columns on the left,
// the profile beside them). Every size follows the window and the captions
// of the chosen language.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "kit/image_box.h"
#include "kit/owner_drawn_list.h"
#include "kit/panel.h"
#include "kit/program_error.h"
#include "kit/shape.h"
#include "kit/string_grid.h"
#include "shell/tform1.h"
#include "shell/tform2.h"

namespace quorvine {
namespace {

// The lobby's margins and the widest its side columns grow.
constexpr int LobbyMargin = 8;
constexpr int LobbyColumnMaxWidth = 300;
// The ladder's margins, the room of a name and of a marker square.
constexpr int LadderMargin = 12;
constexpr int LadderNameMinWidth = 60;
constexpr int LadderNameMaxWidth = 260;
constexpr int MarkerSide = 13;

// The width of the widest of some UI texts (0 for a slot the language
// file lacks).
int WidestText(const TForm1& form, const QFont& font, std::initializer_list<int> numbers) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (int slot : numbers) {
    try {
      widest = std::max(widest, metrics.horizontalAdvance(form.UiText(slot)));
    } catch (const TProgramError&) {
    }
  }
  return widest;
}

}  // namespace

void TForm1::POnlineResize() {
  const int w = POnline->width();
  const int h = POnline->height();
  // The two side columns are as wide as their widest caption needs, and
  // take a fifth of a large window each.
  int needed = 0;
  for (const QWidget* control : std::initializer_list<const QWidget*>{Button7, BPgnLobby, Button3, Button10, BOdhl,
                                                                      CBBil, CBTempo, Label7, Label8, LWaiting})
    needed = std::max(needed, control->sizeHint().width() + 4);
  const int side = std::max(needed, std::min(w / 5, LobbyColumnMaxWidth));
  const int right = w - LobbyMargin - side;
  const int buttonHeight = Button7->height();
  const int headTop = LobbyMargin;
  const int listTop = headTop + Label8->height() + 2;
  // Left: the open games and the button that joins one.
  Label8->setGeometry(LobbyMargin, headTop, side, Label8->height());
  Button7->setGeometry(LobbyMargin, h - LobbyMargin - buttonHeight, side, buttonHeight);
  // Above it, after an online game, the export of that game.
  BPgnLobby->setGeometry(LobbyMargin, Button7->y() - 4 - buttonHeight, side, buttonHeight);
  const int gamesBottom = !BPgnLobby->isHidden() ? BPgnLobby->y() : Button7->y();
  LBHry->setGeometry(LobbyMargin, listTop, side, gamesBottom - 6 - listTop);
  // Right: the players, and below them creating a game, the ladder and logging out.
  BOdhl->setGeometry(right, h - LobbyMargin - buttonHeight, side, buttonHeight);
  Button10->setGeometry(right, BOdhl->y() - 4 - buttonHeight, side, buttonHeight);
  Button3->setGeometry(right, Button10->y() - 4 - buttonHeight, side, buttonHeight);
  CBBil->setGeometry(right, Button3->y() - 2 - CBBil->height(), side, CBBil->height());
  // A secure server keeps a game's clock: the time control is chosen above the colour.
  CBTempo->setVisible(ServerLink && ServerLink->Secure());
  const int tempoHeight = CBTempo->sizeHint().height();
  CBTempo->setGeometry(right, CBBil->y() - 2 - tempoHeight, side, tempoHeight);
  // While the game created waits to be joined, that is said above.
  const int choicesTop = CBTempo->isVisible() ? CBTempo->y() : CBBil->y();
  const int waitingHeight = LWaiting->sizeHint().height();
  LWaiting->setGeometry(right, choicesTop - 2 - waitingHeight, side, waitingHeight);
  const int playersBottom = LWaiting->isVisible() ? LWaiting->y() : choicesTop;
  Label7->setGeometry(right, headTop, side, Label7->height());
  LBUziv->setGeometry(right, listTop, side, playersBottom - 6 - listTop);
  // The middle: the news above the chat.
  const int middle = LobbyMargin + side + LobbyMargin;
  const int middleWidth = right - LobbyMargin - middle;
  const int newsHeight = std::clamp(h / 5, 60, 180);
  Memo2->setGeometry(middle, headTop, middleWidth, newsHeight);
  const int chatTop = headTop + newsHeight + LobbyMargin;
  Bevel2->setGeometry(middle, chatTop, middleWidth, h - LobbyMargin - chatTop);
  POnlineEnter();
}

void TForm1::PZebrikResize() {
  const int w = PZebrik->width();
  const int h = PZebrik->height();
  // The profile's column: as wide as the grid of counters, the name field
  // with its button, or the rank's caption beside the picture need.
  const QFont gridFont = StringGrid1->font();
  const QFontMetrics gridMetrics(gridFont);
  const int firstColumn = std::max(
      60, WidestText(*this, gridFont, {ProfileTotalSlot, ProfileWinsSlot, ProfileLossesSlot, ProfileDrawsSlot}) + 12);
  const int otherColumns =
      std::max(gridMetrics.horizontalAdvance(QStringLiteral("99999")),
               WidestText(*this, gridFont, {ProfileWhiteSlot, ProfileBlackSlot, ProfileTotalSlot})) +
      12;
  StringGrid1->ColWidths = {firstColumn};
  StringGrid1->DefaultColWidth = otherColumns;
  const int gridWidth = firstColumn + 3 * otherColumns + 4 * StringGrid1->GridLineWidth;
  const int gridHeight = 5 * (StringGrid1->DefaultRowHeight + StringGrid1->GridLineWidth);
  const int showWidth = Button12->sizeHint().width() + 4;
  const int beside = Image6->width() + 8;
  const int profile = std::max({gridWidth, 120 + 6 + showWidth, beside + Label10->sizeHint().width() + 4,
                                Label11->sizeHint().width() + 4, Button11->sizeHint().width() + 4});

  // The ladder's columns: four counters of wins and losses as wide as their
  // numbers and their heads need (each head stands over two), the draws as
  // wide as theirs, the name before them.
  const QFontMetrics headMetrics(LadderHeads[0]->font());
  const int digits = QFontMetrics(LBZebrik->font()).horizontalAdvance(QStringLiteral("99999")) + 8;
  const int number = std::max({digits, (headMetrics.horizontalAdvance(LadderHeads[1]->text()) + 9) / 2,
                               (headMetrics.horizontalAdvance(LadderHeads[2]->text()) + 9) / 2});
  const int draws = std::max(digits, headMetrics.horizontalAdvance(LadderHeads[3]->text()) + 6);
  const int chrome = 2 * LBZebrik->frameWidth() + LBZebrik->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int room = w - 3 * LadderMargin - profile - chrome - 4 * number - draws;
  const int name = std::clamp(room, LadderNameMinWidth, LadderNameMaxWidth);
  const int listWidth = name + 4 * number + draws + chrome;
  // The ladder and the profile stand together in the middle of a wide window.
  const int start = std::max(LadderMargin, (w - listWidth - LadderMargin - profile) / 2);

  const int titleHeight = QFontMetrics(Label9->font()).height() + 2;
  Label9->setGeometry(start, LadderMargin, listWidth, titleHeight);
  const int headsTop = Label9->y() + titleHeight + 4;
  const int headHeight = headMetrics.height() + 2;
  const int markersTop = headsTop + headHeight;
  const int listTop = markersTop + MarkerSide + 3;
  LBZebrik->setGeometry(start, listTop, listWidth, h - LadderMargin - listTop);
  const int first = start + LBZebrik->frameWidth() + name;  // left edge of the first counter
  const auto centre = [&](int column) { return first + column * number + number / 2; };
  const std::array<TShape*, 4> markers = {Shape3, Shape4, Shape5, Shape6};
  for (int i = 0; i < 4; ++i) {
    markers[static_cast<std::size_t>(i)]->setGeometry(centre(i) - MarkerSide / 2, markersTop, MarkerSide, MarkerSide);
  }
  LadderHeads[0]->setGeometry(start + LBZebrik->frameWidth() + 2, headsTop, name - 2, headHeight);
  LadderHeads[1]->setGeometry(first, headsTop, 2 * number, headHeight);
  LadderHeads[2]->setGeometry(first + 2 * number, headsTop, 2 * number, headHeight);
  LadderHeads[3]->setGeometry(first + 4 * number, headsTop, draws, headHeight);

  // The profile, beside the ladder.
  const int left = start + listWidth + LadderMargin;
  Label11->setGeometry(left, headsTop, profile, Label11->height());
  const int nameTop = Label11->y() + Label11->height() + 2;
  Button12->setGeometry(left + profile - showWidth, nameTop, showWidth, Button12->height());
  EHJm->setGeometry(left, nameTop + (Button12->height() - EHJm->height()) / 2, profile - showWidth - 6, EHJm->height());
  const int pictureTop = nameTop + Button12->height() + 10;
  Image6->move(left, pictureTop);
  Label10->setGeometry(left + beside, pictureTop, profile - beside, Label10->sizeHint().height());
  Lrank->setGeometry(left + beside, Label10->y() + Label10->height() + 4, profile - beside, Lrank->height());
  StringGrid1->setGeometry(left, pictureTop + Image6->height() + 10, gridWidth, gridHeight);
  const int closeWidth = Button11->sizeHint().width() + 8;
  Button11->setGeometry(left + profile - closeWidth, h - LadderMargin - Button11->height(), closeWidth,
                        Button11->height());
  // The note on the players' word, below the counters.
  const int noteTop = StringGrid1->y() + gridHeight + 10;
  LPlayersWord->setGeometry(left, noteTop, profile,
                            std::max(0, std::min(LPlayersWord->heightForWidth(profile), Button11->y() - 6 - noteTop)));
}

}  // namespace quorvine
