// make_pictures: paints the program's pictures into a folder.
//   0.bmp .. 11.bmp   the pieces (colour x 6 + piece), 256 x 256
//   King0.bmp, King1.bmp   the white and the black king of the side choice, 80 x 80
//   Menu.bmp          the menu's background, 1080 x 1080
// Every picture is a 24-bit BMP; the pieces and the kings stand on a key
// colour that their lower-left pixel shows.
//
// make_pictures --icons FOLDER paints the program's icon for the desktop's
// icon theme instead: FOLDER/NxN/apps/ID.png for the usual sizes and
// FOLDER/scalable/apps/ID.svg, ID being the program's desktop id.
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <cstdio>

#include "tools/make_pictures/app_icon.h"
#include "tools/make_pictures/menu_background.h"
#include "tools/make_pictures/piece_render.h"

namespace {

bool Save(const QImage& picture, const QDir& folder, const QString& name) {
  QImageWriter writer(folder.filePath(name), "bmp");
  if (writer.write(picture.convertToFormat(QImage::Format_RGB888))) return true;
  std::fprintf(stderr, "make_pictures: cannot write %s: %s\n", qPrintable(folder.filePath(name)),
               qPrintable(writer.errorString()));
  return false;
}

bool MakeFolder(const QDir& folder) {
  if (folder.exists() || QDir().mkpath(folder.path())) return true;
  std::fprintf(stderr, "make_pictures: cannot make the folder %s\n", qPrintable(folder.path()));
  return false;
}

int PaintIcons(const QDir& folder) {
  const QString id = QStringLiteral("net.quorvine.Quorvine");
  bool ok = true;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const QDir apps(folder.filePath(QStringLiteral("%1x%1/apps").arg(size)));
    ok &= MakeFolder(apps);
    QImageWriter writer(apps.filePath(id + QStringLiteral(".png")), "png");
    if (!writer.write(quorvine::pictures::PaintIcon(size))) {
      std::fprintf(stderr, "make_pictures: cannot write %s: %s\n", qPrintable(writer.fileName()),
                   qPrintable(writer.errorString()));
      ok = false;
    }
  }
  const QDir scalable(folder.filePath(QStringLiteral("scalable/apps")));
  ok &= MakeFolder(scalable);
  if (!quorvine::pictures::WriteIconSvg(scalable.filePath(id + QStringLiteral(".svg")))) {
    std::fprintf(stderr, "make_pictures: cannot write the scalable icon\n");
    ok = false;
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 3 && QByteArray(argv[1]) == "--icons") return PaintIcons(QDir(QString::fromLocal8Bit(argv[2])));
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures FOLDER | make_pictures --icons FOLDER\n");
    return 2;
  }
  using namespace quorvine::pictures;
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!MakeFolder(folder)) return 1;
  bool ok = true;
  for (int colour = 0; colour < 2; ++colour) {
    for (int piece = 0; piece < 6; ++piece) {
      ok &= Save(OnKeyColor(PaintPiece(colour, piece, 256)), folder, QStringLiteral("%1.bmp").arg(colour * 6 + piece));
    }
    ok &= Save(OnKeyColor(PaintPiece(colour, 5, 80)), folder, QStringLiteral("King%1.bmp").arg(colour));
  }
  ok &= Save(PaintMenuBackground(1080), folder, QStringLiteral("Menu.bmp"));
  return ok ? 0 : 1;
}
