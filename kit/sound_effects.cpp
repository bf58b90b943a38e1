/*
 * Creates one QSoundEffect per file on the default audio output the first time an output exists,
 * and plays an effect only when its number is in range and it reports Ready.
 */
#include "kit/sound_effects.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <utility>

namespace quorvine {

TSoundEffects::TSoundEffects(QStringList files) : Files(std::move(files)) {}

TSoundEffects::~TSoundEffects() = default;

bool TSoundEffects::Load() {
  // With an empty file list, Effects stays empty, so each Load asks for the output again.
  if (!Effects.empty()) return true;
  const QAudioDevice output = QMediaDevices::defaultAudioOutput();
  if (output.isNull()) return false;
  for (const QString& file : Files) {
    auto effect = std::make_unique<QSoundEffect>(output);
    effect->setSource(QUrl::fromLocalFile(file));
    Effects.push_back(std::move(effect));
  }
  return true;
}

void TSoundEffects::Play(int sound) {
  if (OnPlay) OnPlay(sound);
  if (!Ready(sound)) return;
  Effects[static_cast<std::size_t>(sound)]->play();
}

bool TSoundEffects::Ready(int sound) const {
  if (sound < 0 || static_cast<std::size_t>(sound) >= Effects.size()) return false;
  return Effects[static_cast<std::size_t>(sound)]->status() == QSoundEffect::Ready;
}

}  // namespace quorvine
