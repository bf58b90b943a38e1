// The program's own check of a name typed for a new account, before it is
// sent: the rules of the server's check (online/names.sql) that need no
// data of the server. A name may not hold a character that shows as nothing
// or acts on the layout (control, format, line and paragraph separators,
// any space but the plain one, private-use, surrogate and unassigned code
// points), may not begin or end with a space or hold two in a row, and may
// not hold ": " or end with ":", which would make a chat line's sender read
// as part of its text. Look-alikes of other accounts are the server's to
// judge.
#pragma once

#include <QString>

namespace quorvine {

bool NewNameAllowed(const QString& name);

}  // namespace quorvine
