// Cutting a text into fields at the characters of a delimiter set.
#pragma once

#include <QString>

namespace quorvine {

// Number of characters of text that occur in delimiters, after the first
// delimiter has been appended to text when its last character is not one.
int CountFields(const QString& text, const QString& delimiters);

// Field n (counted from 1) of text, where every single delimiter character
// separates two fields; empty when n names no field.
QString GetField(const QString& text, const QString& delimiters, int n);

}  // namespace quorvine
