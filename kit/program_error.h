// The error that ends an operation of the program: a missing or unreadable
// file, a line that is not a number, a text slot the language file lacks.
// Its message is shown to the user as it stands.
#pragma once

#include <QString>
#include <stdexcept>

namespace quorvine {

class TProgramError : public std::runtime_error {
 public:
  explicit TProgramError(const QString& message) : std::runtime_error(message.toStdString()), Message(message) {}

  const QString Message;
};

}  // namespace quorvine
