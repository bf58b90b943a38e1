/*
 * Decides where the program's data, settings, saved games and gateway files lie, and prepares the
 * user's folders. LookAround gathers the facts of the start place without changing anything.
 * ChooseFolders turns those facts into folders. PrepareUserFolders, which may throw, then creates
 * the folders for an installed copy and gives it the shipped settings once.
 */
#include "app/folder_choice.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kit/program_error.h"

namespace quorvine {
namespace {

const QString SettingsName = QStringLiteral("Quorvine.ini");

QString WithSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// A base folder of the XDG rules: the variable when it holds an absolute
// path, otherwise the default under the home folder.
QString XdgHome(const QProcessEnvironment& environment, const QString& variable, const QString& fallback) {
  const QString value = environment.value(variable);
  // A relative or empty value is ignored. For example, with XDG_CONFIG_HOME unset and HOME=/home/u
  // the result is /home/u/.config/.
  if (QDir::isAbsolutePath(value)) return WithSlash(QDir::cleanPath(value));
  QString home = environment.value(QStringLiteral("HOME"));
  if (!QDir::isAbsolutePath(home)) home = QDir::homePath();
  return WithSlash(QDir::cleanPath(home + u'/' + fallback));
}

// Asks the system through access(), so the answer is for the process's real user id.
bool MayWrite(const QString& folder) { return access(QFile::encodeName(folder).constData(), W_OK) == 0; }

void MakeFolder(const QString& folder) {
  if (!QDir().mkpath(folder)) throw TProgramError(QStringLiteral("Cannot create the folder \"%1\".").arg(folder));
}

}  // namespace

TStartPlace LookAround(const QString& executableFolder, const QString& installedData,
                       const QProcessEnvironment& environment) {
  TStartPlace place;
  place.ExecutableFolder = WithSlash(QDir::cleanPath(executableFolder));
  place.DataBeside = QFileInfo(place.ExecutableFolder + QStringLiteral("Docs/index.dat")).isFile();
  place.Writable = MayWrite(place.ExecutableFolder);
  // installedData is appended to the executable's folder and the result cleaned. For example,
  // /opt/q/bin with ../share/quorvine gives /opt/q/share/quorvine/.
  place.InstalledData = WithSlash(QDir::cleanPath(place.ExecutableFolder + installedData));
  place.ConfigHome = XdgHome(environment, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config"));
  place.DataHome = XdgHome(environment, QStringLiteral("XDG_DATA_HOME"), QStringLiteral(".local/share"));
  return place;
}

TProgramFolders ChooseFolders(const TStartPlace& place) {
  // Data beside a folder the user may not write still keeps the data there, but sends the user's
  // files to the XDG folders.
  if (place.DataBeside && place.Writable) return TProgramFolders::Portable(place.ExecutableFolder);
  TProgramFolders folders;
  folders.Data = place.DataBeside ? place.ExecutableFolder : place.InstalledData;
  folders.Settings = place.ConfigHome + QStringLiteral("quorvine/");
  folders.Replays = place.DataHome + QStringLiteral("quorvine/Replays/");
  // The user's own gateway file is listed before the shared one.
  folders.GatewayFiles = {folders.Settings + QStringLiteral("Gateway.dat"),
                          folders.Data + QStringLiteral("Gateway.dat")};
  return folders;
}

bool IsPortable(const TProgramFolders& folders) { return folders.Settings == folders.Data; }

void PrepareUserFolders(const TProgramFolders& folders) {
  if (IsPortable(folders)) return;
  MakeFolder(folders.Settings);
  MakeFolder(folders.Replays);
  const QString settings = folders.Settings + SettingsName;
  // An existing settings file is never replaced, so the user's changes survive.
  if (QFileInfo::exists(settings)) return;
  // The shipped file is read and written anew rather than copied, so that
  // the user's copy is the user's to write even when the shipped one is
  // read-only.
  QFile shipped(folders.Data + SettingsName);
  if (!shipped.open(QIODevice::ReadOnly)) return;  // the window reports the missing settings
  const QByteArray bytes = shipped.readAll();
  QFile own(settings);
  // NewOnly fails if the file has appeared in the meantime. After a short write the part already
  // written is removed, so the next start tries again.
  if (!own.open(QIODevice::WriteOnly | QIODevice::NewOnly) || own.write(bytes) != bytes.size()) {
    const QString reason = own.errorString();
    own.remove();
    throw TProgramError(QStringLiteral("Cannot write file \"%1\". %2").arg(settings, reason));
  }
}

}  // namespace quorvine
