/*
 * Builds the silhouette, inner lines and filled marks of each piece from rounded rectangles,
 * ellipses, polygons and hand-placed curves on the 100-unit grid. Each piece function starts from
 * a body, unites further parts into it, calls AddBase so the pieces share one kind of foot, and
 * adds detail strokes. PieceShape picks the function from the piece number. Because parts are
 * united rather than appended, the body stays one outline, so the stroke around it traces only the
 * outer edge and never the seams between parts.
 */
#include "tools/make_pictures/piece_shapes.h"

#include <initializer_list>

namespace quorvine::pictures {
namespace {

QPainterPath Rounded(double left, double top, double right, double bottom, double radius) {
  QPainterPath path;
  path.addRoundedRect(QRectF(QPointF(left, top), QPointF(right, bottom)), radius, radius);
  return path;
}

QPainterPath Ellipse(double cx, double cy, double rx, double ry) {
  QPainterPath path;
  path.addEllipse(QPointF(cx, cy), rx, ry);
  return path;
}

// Joins the points in order with straight lines and closes back to the first; the first point only
// moves the pen.
QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& p : points) {
    if (first) {
      path.moveTo(p);
      first = false;
    } else {
      path.lineTo(p);
    }
  }
  path.closeSubpath();
  return path;
}

QPainterPath Line(double x0, double y0, double x1, double y1) {
  QPainterPath path;
  path.moveTo(x0, y0);
  path.lineTo(x1, y1);
  return path;
}

// An arc bulging downward across the piece, as the lower edge of a ring.
QPainterPath Ring(double cx, double y, double halfWidth, double sag) {
  // The control point sits 2*sag below the ends, so the curve's middle dips exactly sag: Ring(50,
  // 55, 13, 2.2) runs from x 37 to 63 and reaches y 57.2.
  QPainterPath path;
  path.moveTo(cx - halfWidth, y);
  path.quadTo(cx, y + 2 * sag, cx + halfWidth, y);
  return path;
}

// The two-tier foot that every piece stands on.
void AddBase(TPieceShape& shape, double halfWidth) {
  // The lower tier spans y 85 to 93 at the full halfWidth. The upper tier is 5 units narrower on
  // each side and overlaps it from y 85 to 86.5, so the union has no gap. With halfWidth 27 the
  // tiers cover x 23 to 77 and 28 to 72, and the line at y 86 runs from 25.5 to 74.5.
  shape.Body = shape.Body.united(Rounded(50 - halfWidth, 85, 50 + halfWidth, 93, 2.5));
  shape.Body = shape.Body.united(Rounded(50 - halfWidth + 5, 78.5, 50 + halfWidth - 5, 86.5, 3.5));
  shape.Details.push_back(Line(50 - halfWidth + 2.5, 86, 50 + halfWidth - 2.5, 86));
}

// A body flaring from a narrow waist at waistY down to the foot at y 79.
QPainterPath Flare(double footHalf, double waistHalf, double waistY) {
  QPainterPath path;
  // Starts at y 80, inside the base's upper tier, so uniting with the base joins body and foot;
  // the two sides mirror around x 50.
  path.moveTo(50 - footHalf, 80);
  path.cubicTo(50 - footHalf + 4, 72, 50 - waistHalf - 1, waistY + 8, 50 - waistHalf, waistY);
  path.lineTo(50 + waistHalf, waistY);
  path.cubicTo(50 + waistHalf + 1, waistY + 8, 50 + footHalf - 4, 72, 50 + footHalf, 80);
  path.closeSubpath();
  return path;
}

TPieceShape Pawn() {
  TPieceShape shape;
  shape.Body = Flare(19, 8, 55);
  // The collar is centred on the waist y, so it covers the flare's flat top. The ring at the same
  // y draws its lower edge inside the collar, whose bottom is at 59.2.
  shape.Body = shape.Body.united(Ellipse(50, 55, 14, 4.2));
  shape.Body = shape.Body.united(Ellipse(50, 37.5, 13.5, 13.5));
  AddBase(shape, 27);
  shape.Details.push_back(Ring(50, 55, 13, 2.2));
  return shape;
}

TPieceShape Knight() {
  TPieceShape shape;
  // The knight is not symmetric, so its head is one hand-placed path. It starts and ends on y 80
  // so that it joins the base the way a flare does.
  QPainterPath head;
  head.moveTo(71, 80);
  head.cubicTo(75, 66, 77, 50, 73, 38);
  head.cubicTo(70, 28, 65, 20, 59, 16);
  head.lineTo(58.5, 7);
  head.lineTo(51.5, 14.5);
  head.cubicTo(44, 16, 36, 22, 31, 30);
  head.cubicTo(27, 37, 22, 45, 19.5, 52);
  head.cubicTo(18, 57, 22, 61.5, 27.5, 60.5);
  head.cubicTo(33, 59.5, 37, 56, 41, 53);
  head.cubicTo(44, 51, 47, 50, 49.5, 51);
  head.cubicTo(44, 60, 36, 70, 31, 80);
  head.closeSubpath();
  shape.Body = head;
  AddBase(shape, 28);
  QPainterPath mane;
  mane.moveTo(61.5, 20);
  mane.cubicTo(67.5, 29, 71, 43, 69, 62);
  shape.Details.push_back(mane);
  QPainterPath cheek;
  cheek.moveTo(38, 42);
  cheek.cubicTo(42, 44, 45, 47, 46.5, 51.5);
  shape.Details.push_back(cheek);
  shape.Details.push_back(Line(20.5, 56.5, 27, 56));
  // Marks are filled in the palette's detail colour by DrawPiece, with no outline.
  shape.Marks.push_back(Ellipse(42.5, 30.5, 3.3, 2.3));
  shape.Marks.push_back(Ellipse(25.5, 50.5, 1.8, 1.5));
  return shape;
}

TPieceShape Bishop() {
  TPieceShape shape;
  shape.Body = Flare(18, 7.5, 57);
  shape.Body = shape.Body.united(Ellipse(50, 57, 15, 4.5));
  shape.Body = shape.Body.united(Ellipse(50, 51.5, 10.5, 3.2));
  QPainterPath mitre;
  mitre.moveTo(50, 15);
  mitre.cubicTo(61, 22, 68, 34, 64.5, 43);
  mitre.cubicTo(61.5, 50, 38.5, 50, 35.5, 43);
  mitre.cubicTo(32, 34, 39, 22, 50, 15);
  mitre.closeSubpath();
  shape.Body = shape.Body.united(mitre);
  shape.Body = shape.Body.united(Ellipse(50, 12, 5, 5));
  AddBase(shape, 27);
  shape.Details.push_back(Ring(50, 57, 14, 2.2));
  shape.Details.push_back(Ring(50, 51.5, 10, 1.4));
  shape.Details.push_back(Line(56.5, 24, 49.5, 36.5));
  return shape;
}

TPieceShape Rook() {
  TPieceShape shape;
  shape.Body = Polygon({{28, 80}, {32.5, 43}, {67.5, 43}, {72, 80}});
  shape.Body = shape.Body.united(Rounded(26, 35, 74, 43.5, 2));
  QPainterPath top = Rounded(26.5, 14, 73.5, 36, 1.5);
  QPainterPath notches;
  notches.addRect(QRectF(37.5, 10, 8, 12));
  notches.addRect(QRectF(54.5, 10, 8, 12));
  // The notches are cut from the top alone before the union, leaving three merlons at x 26.5 to
  // 37.5, 45.5 to 54.5 and 62.5 to 73.5, open down to y 22.
  shape.Body = shape.Body.united(top.subtracted(notches));
  AddBase(shape, 30);
  shape.Details.push_back(Line(28.5, 35.5, 71.5, 35.5));
  shape.Details.push_back(Line(28, 43.5, 72, 43.5));
  shape.Details.push_back(Line(29.5, 78.5, 70.5, 78.5));
  return shape;
}

TPieceShape Queen() {
  TPieceShape shape;
  shape.Body = Flare(21, 9, 46);
  shape.Body = shape.Body.united(Ellipse(50, 46, 15.5, 4.2));
  shape.Body = shape.Body.united(Polygon({{38, 45},
                                          {26.5, 21},
                                          {37, 31},
                                          {40, 16.5},
                                          {46.5, 29},
                                          {50, 13},
                                          {53.5, 29},
                                          {60, 16.5},
                                          {63, 31},
                                          {73.5, 21},
                                          {62, 45}}));
  // Each ball sits up to 1.5 units above its polygon tip, so it covers the sharp point of that
  // spike.
  for (const QPointF& tip :
       {QPointF(26.5, 20.5), QPointF(40, 15.5), QPointF(50, 11.5), QPointF(60, 15.5), QPointF(73.5, 20.5)}) {
    shape.Body = shape.Body.united(Ellipse(tip.x(), tip.y(), 3.8, 3.8));
  }
  AddBase(shape, 31);
  shape.Details.push_back(Ring(50, 46, 14.5, 2.2));
  shape.Details.push_back(Ring(50, 38.5, 11.5, 1.6));
  return shape;
}

TPieceShape King() {
  TPieceShape shape;
  shape.Body = Flare(21, 9, 48);
  shape.Body = shape.Body.united(Ellipse(50, 48, 16, 4.2));
  QPainterPath crown;
  crown.moveTo(38.5, 47);
  crown.cubicTo(33.5, 40, 31.5, 33, 32, 27);
  crown.lineTo(68, 27);
  crown.cubicTo(68.5, 33, 66.5, 40, 61.5, 47);
  crown.closeSubpath();
  shape.Body = shape.Body.united(crown);
  shape.Body = shape.Body.united(Ellipse(50, 26.5, 18, 6));
  // Two overlapping rounded rectangles form the cross. The upright reaches down to y 22, past the
  // top of the crown's ellipse at 20.5, so the cross stays joined to the body.
  shape.Body = shape.Body.united(Rounded(46.8, 3.5, 53.2, 22, 1));
  shape.Body = shape.Body.united(Rounded(41, 8, 59, 14.4, 1));
  AddBase(shape, 31);
  shape.Details.push_back(Ring(50, 48, 15, 2.2));
  shape.Details.push_back(Ring(50, 40.5, 12.5, 1.8));
  shape.Details.push_back(Ring(50, 27, 17, 2.6));
  return shape;
}

}  // namespace

TPieceShape PieceShape(int piece) {
  switch (piece) {
    case 0:
      return Pawn();
    case 1:
      return Knight();
    case 2:
      return Bishop();
    case 3:
      return Rook();
    case 4:
      return Queen();
    // Any value other than 0 to 4, including negatives and values above 5, gives the king.
    default:
      return King();
  }
}

}  // namespace quorvine::pictures
