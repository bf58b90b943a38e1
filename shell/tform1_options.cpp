// The player's options, beside "Animate" on the menu: marks on the squares
// a picked piece may go to, the player's own side at the bottom in games
// against the computer and online, and a sound on every move. Each is off
// until the player turns it on; the settings file keeps them (line 6).
#include <QCheckBox>
#include <algorithm>

#include "kit/guarded_application.h"
#include "kit/panel.h"
#include "kit/radio_group.h"
#include "kit/sound_effects.h"
#include "shell/tform1.h"

namespace quorvine {
namespace {

// The room the check boxes of the menu's left column take at least.
constexpr int OptionMinWidth = 150;
constexpr int OptionHeight = 22;

}  // namespace

void TForm1::CreateOptions() {
  CBTahy = new QCheckBox(QStringLiteral("Show possible moves"), PMenu);
  CBStrana = new QCheckBox(QStringLiteral("My side at the bottom"), PMenu);
  CBZvuk = new QCheckBox(QStringLiteral("Move sounds"), PMenu);
  PlaceOptions();
  Sounds = std::make_unique<TSoundEffects>(QStringList{Folder + QStringLiteral("Sounds/move.wav"),
                                                       Folder + QStringLiteral("Sounds/capture.wav"),
                                                       Folder + QStringLiteral("Sounds/check.wav")});
  // The sounds are loaded when they are first wanted.
  ConnectHandler(CBZvuk, &QCheckBox::toggled, this, [this] {
    if (CBZvuk->isChecked()) Sounds->Load();
  });
  ConnectHandler(CBTahy, &QCheckBox::toggled, this, [this] { Chess1Paint(); });
}

void TForm1::PlaceOptions() {
  // Under "Animate", each as wide as its caption in the chosen language.
  int top = CBAnimate->y();
  for (QCheckBox* box : {CBAnimate, CBTahy, CBStrana, CBZvuk}) {
    box->setGeometry(CBAnimate->x(), top, std::max(OptionMinWidth, box->sizeHint().width()), OptionHeight);
    top += OptionHeight;
  }
}

TPlayerOptions TForm1::Options() const {
  TPlayerOptions options;
  options.MoveMarks = CBTahy->isChecked();
  options.OwnSideBelow = CBStrana->isChecked();
  options.Sounds = CBZvuk->isChecked();
  return options;
}

void TForm1::ShowOptions(const TPlayerOptions& options) {
  CBTahy->setChecked(options.MoveMarks);
  CBStrana->setChecked(options.OwnSideBelow);
  CBZvuk->setChecked(options.Sounds);
}

void TForm1::ShowOwnSideBelow(bool playerWhite) {
  if (!CBStrana->isChecked()) return;
  RGPostaveni->SetItemIndex(playerWhite ? 0 : 1);
  OrientationByOption = true;
}

void TForm1::ForgetOwnSideBelow() {
  if (!OrientationByOption) return;
  RGPostaveni->SetItemIndex(0);
  OrientationByOption = false;
}

void TForm1::PlayMoveSound(const TRecordedMove& move) {
  if (CBZvuk->isChecked()) Sounds->Play(SoundOf(move));
}

}  // namespace quorvine
