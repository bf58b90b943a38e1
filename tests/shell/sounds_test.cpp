// The move sounds: the shipped files are short waves that Qt reads, and a
// system without a sound output plays nothing and says nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include "kit/sound_effects.h"
#include "tests/support/wait_until.h"

namespace quorvine::testing {
namespace {

TEST(Sounds, TheShippedSoundsAreShortWavesThatQtReads) {
  for (const char* name : {"move", "capture", "check"}) {
    const QString path = QStringLiteral(QUORVINE_DATA_DIR "/Sounds/%1.wav").arg(QLatin1String(name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    // A RIFF file has `RIFF` at byte 0 and its form type at bytes 8 to 11.
    EXPECT_TRUE(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE") << name;
    EXPECT_LT(bytes.size(), 64 * 1024) << name;
    QSoundEffect effect;
    effect.setSource(QUrl::fromLocalFile(path));
    // The status is polled until it leaves `Loading`. A file still loading after five seconds
    // fails the test.
    ASSERT_TRUE(WaitUntil([&effect] { return effect.status() != QSoundEffect::Loading; },
                          std::chrono::milliseconds(5000), std::string("loading ") + name));
    EXPECT_EQ(effect.status(), QSoundEffect::Ready) << name;
  }
}

TEST(Sounds, WithoutASoundOutputNothingIsLoadedOrHeard) {
  // The second path names no file, so it can never become ready.
  TSoundEffects effects({QStringLiteral(QUORVINE_DATA_DIR "/Sounds/move.wav"), QStringLiteral("/nonexistent.wav")});
  std::vector<int> asked;
  effects.OnPlay = [&asked](int sound) { asked.push_back(sound); };
  const bool output = effects.Load();
  // Indices 2 and -1 lie outside the two loaded sounds. `OnPlay` must still see every request, in
  // order.
  for (int sound : {0, 1, 2, -1}) effects.Play(sound);
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, -1}));
  EXPECT_FALSE(effects.Ready(1));  // the missing file
  EXPECT_FALSE(effects.Ready(2));
  // With a sound output the first file may or may not be ready, so it is only checked when `Load`
  // reports none.
  if (!output) {
    EXPECT_FALSE(effects.Ready(0));
  }
}

}  // namespace
}  // namespace quorvine::testing
