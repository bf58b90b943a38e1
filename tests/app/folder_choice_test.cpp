// Where a portable and an installed copy keep their files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/folder_choice.h"
#include "kit/program_error.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {
namespace {

// The four cases cross DataBeside with Writable: only data beside the executable on a writable
// folder keeps everything there, while read-only media or data installed apart send settings and
// replays to the user's home folders.
TEST(FolderChoice, TheExecutablesFolderAndItsDataDecide) {
  struct TCase {
    const char* Name;
    bool DataBeside, Writable;
    const char* Data;  // empty: portable, everything in /opt/q/
  };
  const TCase cases[] = {
      {"a portable copy", true, true, ""},
      {"a portable copy on read-only media", true, false, "/opt/q/"},
      {"an installed copy", false, false, "/usr/share/quorvine/"},
      {"an installed copy that root may write", false, true, "/usr/share/quorvine/"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts from the same place except for the two flags, so the expectations differ
    // only by them; the last two paths are the config and data homes, each with its trailing
    // slash.
    const TStartPlace place{"/opt/q/",          c.DataBeside,           c.Writable, "/usr/share/quorvine/",
                            "/home/u/.config/", "/home/u/.local/share/"};
    const TProgramFolders folders = ChooseFolders(place);
    if (QString(c.Data).isEmpty()) {
      EXPECT_TRUE(IsPortable(folders));
      EXPECT_EQ(folders.Data, "/opt/q/");
      EXPECT_EQ(folders.Settings, "/opt/q/");
      EXPECT_EQ(folders.Replays, "/opt/q/Replays/");
      // A portable copy looks for a single gateway file, in its own folder.
      EXPECT_EQ(folders.GatewayFiles, QStringList({"/opt/q/Gateway.dat"}));
      continue;
    }
    EXPECT_FALSE(IsPortable(folders));
    EXPECT_EQ(folders.Data, c.Data);
    EXPECT_EQ(folders.Settings, "/home/u/.config/quorvine/");
    EXPECT_EQ(folders.Replays, "/home/u/.local/share/quorvine/Replays/");
    // An installed copy names two candidates, the user's config folder first and the data folder
    // second; GatewayFile chooses between them, as the test below shows.
    EXPECT_EQ(folders.GatewayFiles,
              QStringList({"/home/u/.config/quorvine/Gateway.dat", QString(c.Data) + "Gateway.dat"}));
  }
}

TEST(FolderChoice, TheUsersFoldersFollowTheXdgVariables) {
  QTemporaryDir executable;
  // Builds an environment from "NAME=value" texts, split at the first '=' so any later '=' stays
  // in the value and "NAME=" inserts the name with an empty value.
  const auto environment = [](const QStringList& pairs) {
    QProcessEnvironment result;
    for (const QString& pair : pairs) result.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    return result;
  };
  // Absolute XDG values are taken as given, with one trailing slash added where missing ("/c"
  // becomes "/c/", "/d/" stays); the installed data path is resolved against the executable folder
  // and cleaned.
  TStartPlace place = LookAround(executable.path(), "../share/quorvine",
                                 environment({"HOME=/home/u", "XDG_CONFIG_HOME=/c", "XDG_DATA_HOME=/d/"}));
  EXPECT_EQ(place.ConfigHome, "/c/");
  EXPECT_EQ(place.DataHome, "/d/");
  EXPECT_EQ(place.ExecutableFolder, executable.path() + "/");
  EXPECT_EQ(place.InstalledData, QDir::cleanPath(executable.path() + "/../share/quorvine") + "/");
  // The fresh temporary folder has no Docs/index.dat, so there is no data beside it, and the
  // test's own user can write it.
  EXPECT_FALSE(place.DataBeside);
  EXPECT_TRUE(place.Writable);

  // Unset, empty and relative values give way to the defaults.
  for (const QStringList& pairs :
       {QStringList({"HOME=/home/u"}), QStringList({"HOME=/home/u", "XDG_CONFIG_HOME=", "XDG_DATA_HOME="}),
        QStringList({"HOME=/home/u", "XDG_CONFIG_HOME=c", "XDG_DATA_HOME=./d"})}) {
    // Each case must fall back to $HOME/.config and $HOME/.local/share: variables unset, set but
    // empty, and relative ("c", "./d").
    place = LookAround(executable.path(), "../share/quorvine", environment(pairs));
    EXPECT_EQ(place.ConfigHome, "/home/u/.config/") << pairs.join(' ').toStdString();
    EXPECT_EQ(place.DataHome, "/home/u/.local/share/") << pairs.join(' ').toStdString();
  }

  // Creating Docs/index.dat beside the executable is enough for LookAround to report data beside
  // it, even with an empty environment.
  QDir().mkpath(executable.filePath("Docs"));
  QFile(executable.filePath("Docs/index.dat")).open(QIODevice::WriteOnly);
  EXPECT_TRUE(LookAround(executable.path(), "../share/quorvine", {}).DataBeside);
}

TEST(FolderChoice, GatewayDatIsTheUsersOwnBeforeTheSharedOne) {
  QTemporaryDir user, shared;
  const TProgramFolders folders{shared.path() + "/",
                                user.path() + "/",
                                user.path() + "/Replays/",
                                {user.filePath("Gateway.dat"), shared.filePath("Gateway.dat")}};
  EXPECT_EQ(folders.GatewayFile(), user.filePath("Gateway.dat"));  // none: the first is named
  // Only the shared file exists now, so it is chosen over the missing user file.
  QFile(shared.filePath("Gateway.dat")).open(QIODevice::WriteOnly);
  EXPECT_EQ(folders.GatewayFile(), shared.filePath("Gateway.dat"));
  // Once both exist, the user's own file wins.
  QFile(user.filePath("Gateway.dat")).open(QIODevice::WriteOnly);
  EXPECT_EQ(folders.GatewayFile(), user.filePath("Gateway.dat"));
}

// An installed copy: the data in a folder of its own (made read-only where
// the user cannot write it anyway), the user's files under a home folder.
class InstalledCopy : public ::testing::Test {
 protected:
  // Replays is removed from the data folder first, so that a later test can show saved games were
  // never written there.
  InstalledCopy() {
    Data.Remove("Replays");
    TStartPlace place;
    place.ExecutableFolder = Executable.path() + "/";
    place.InstalledData = Data.Path();
    place.ConfigHome = Home.filePath("config") + "/";
    place.DataHome = Home.filePath("data") + "/";
    Folders = ChooseFolders(place);
  }
  // An unopenable file reads as an empty array, so a missing file and an empty one compare alike.
  QByteArray Read(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  TProgramFolder Data;
  QTemporaryDir Executable, Home;
  TProgramFolders Folders;
};

TEST_F(InstalledCopy, TheUserStartsFromTheShippedSettingsAndKeepsOwnOnes) {
  // The shipped file is made read-only to show that the user's copy still gets the owner's write
  // bit instead of keeping the shipped permissions.
  QFile::setPermissions(Data.FilePath("Quorvine.ini"), QFile::ReadOwner | QFile::ReadOther);
  PrepareUserFolders(Folders);
  const QString own = Home.filePath("config/quorvine/Quorvine.ini");
  EXPECT_EQ(Read(own), Data.Read("Quorvine.ini"));
  EXPECT_TRUE(QFile::permissions(own) & QFile::WriteOwner);
  EXPECT_TRUE(QDir(Home.filePath("data/quorvine/Replays")).exists());

  QFile file(own);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("1\r\n2\r\n1\r\n1\r\n5\r\n");
  file.close();
  // A second preparation must leave an existing user file alone rather than copy the shipped one
  // over it again.
  PrepareUserFolders(Folders);
  EXPECT_EQ(Read(own), "1\r\n2\r\n1\r\n1\r\n5\r\n");
}

TEST_F(InstalledCopy, AFolderThatCannotBeMadeIsNamed) {
  // A plain file where the config folder belongs makes the folder impossible to create; the error
  // must name the folder that was being made.
  QFile(Home.filePath("config")).open(QIODevice::WriteOnly);  // a file where the folder belongs
  try {
    PrepareUserFolders(Folders);
    FAIL() << "no error";
  } catch (const TProgramError& error) {
    EXPECT_TRUE(error.Message.contains(Home.filePath("config/quorvine"))) << error.Message.toStdString();
  }
}

TEST_F(InstalledCopy, SettingsAndSavedGamesGoToTheUsersFolders) {
  PrepareUserFolders(Folders);
  TScriptedDialogs dialogs;
  TForm1Options options;
  options.Folders = Folders;
  options.UserDialogs = &dialogs;
  auto form = std::make_unique<TForm1>(options);
  form->show();
  form->Button2Click();
  // The scripted dialogs answer the next text input with "resigned" and the next question with
  // true, so the game is expected as resigned.gam in the user's Replays folder.
  dialogs.Inputs = {QStringLiteral("resigned")};
  dialogs.Answers = {true};
  form->BVzdatClick(form->BVzdat);
  EXPECT_FALSE(Read(Home.filePath("data/quorvine/Replays/resigned.gam")).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Data.FilePath("Replays")));

  form->BNavratClick();
  form->Button4Click();
  // After these steps LBGames must list the saved game exactly once.
  EXPECT_EQ(form->LBGames->findItems("resigned", Qt::MatchExactly).size(), 1);
  form->close();
  // Written back at close: the built-in colours as real values.
  EXPECT_EQ(Read(Home.filePath("config/quorvine/Quorvine.ini")), "0\r\n16777215\r\n0\r\n0\r\n7\r\n");
  // The shipped settings stay as they were; only the user's copy is written at close.
  EXPECT_EQ(Data.Read("Quorvine.ini"), "-1\r\n-1\r\n0\r\n0\r\n7\r\n");
}

}  // namespace
}  // namespace quorvine::testing
