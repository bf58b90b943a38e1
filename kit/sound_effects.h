// Short sounds the program plays, each from a WAV file. Nothing of the
// system's sound is touched until Load: a program that never turns its
// sounds on never asks for a sound output. Where the system has no sound
// output, or a file is missing or unreadable, playing is silent: no message
// and no error.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QSoundEffect;

namespace quorvine {

class TSoundEffects {
 public:
  // One file per sound; a sound's number is its file's place in the list.
  explicit TSoundEffects(QStringList files);
  ~TSoundEffects();
  TSoundEffects(const TSoundEffects&) = delete;
  TSoundEffects& operator=(const TSoundEffects&) = delete;

  // Loads the files, once, when the system has a sound output; false when
  // it has none (nothing is loaded then, and Load may be asked again).
  bool Load();
  // Plays sound number sound from its start; silent before Load, without
  // a sound output, for a file that did not load and for a number that
  // names no file.
  void Play(int sound);
  // Whether sound number sound has loaded and can be heard.
  bool Ready(int sound) const;

  // Called with every sound asked for, heard or not.
  std::function<void(int)> OnPlay;

 private:
  QStringList Files;
  std::vector<std::unique_ptr<QSoundEffect>> Effects;  // empty until Load finds an output
};

}  // namespace quorvine
