// The one error type of Lexaret. An error carries a finished message; each
// wording is made by one named factory below, so no message is spelled twice.
// Errors leave whole operations as exceptions and are reported only at the
// edges (the main window's error box, the batch front end's standard error).
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace lexaret {

class TError : public std::exception {
 public:
  explicit TError(std::string message) : message_(std::move(message)) {}

  // The message in UTF-8.
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

  // "Cannot open file "<full path>". <reason>"
  static TError CannotOpen(std::u16string_view name, std::string_view reason);
  // "Cannot create file "<full path>". <reason>"
  static TError CannotCreate(std::u16string_view name, std::string_view reason);
  // "Cannot write file "<full path>". <reason>": a write to a result file that
  // was already open failed (disk full, device error).
  static TError CannotWrite(std::u16string_view name, std::string_view reason);
  // Not all bytes of the distribution file could be written.
  static TError StreamWrite();
  // Input that is not well-formed UTF-8.
  static TError NoMapping();
  // A real division with a zero divisor and a non-zero dividend.
  static TError DivisionByZero();
  // 0 / 0.
  static TError InvalidOperation();

 private:
  std::string message_;
};

// The message as the user sees it: a full stop is appended when the last
// character sorts above the full stop, so that every shown message ends in one.
std::string MessageForDisplay(const std::string& message);

// The system's reason text with its trailing full stops and blanks removed,
// so that the full stop of MessageForDisplay ends the sentence once.
std::string TrimReason(std::string reason);

}  // namespace lexaret
