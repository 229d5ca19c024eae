/*
 * Puts together the wording of errors and the text shown for them. The factories for named files
 * share one builder, which stores the reason without its closing full stop; the display functions
 * add that stop back, so a sentence ends in one. Context and detail are set on copies, so a caught
 * error can be given more to say and thrown on. They stay apart from the message until
 * ErrorForDisplay joins the three with line feeds.
 */
#include "platform/Error.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"

namespace lexaret {
namespace {

// The path is made absolute here, when the error is made, so a later change of the current
// directory does not alter the message.
TError FileError(const char* verb, std::u16string_view name, std::string_view reason) {
  std::string message = "Cannot ";
  message += verb;
  message += " file \"";
  message += EncodeUtf8(FullPath(name));
  message += "\". ";
  message += TrimReason(std::string(reason));
  return TError(std::move(message));
}

std::string ContextLine(const char* verb, std::u16string_view name) {
  return std::string("while ") + verb + " \"" + EncodeUtf8(FullPath(name)) + "\"";
}

}  // namespace

TError TError::CannotOpen(std::u16string_view name, std::string_view reason) {
  return FileError("open", name, reason);
}

TError TError::CannotCreate(std::u16string_view name, std::string_view reason) {
  return FileError("create", name, reason);
}

TError TError::CannotRead(std::u16string_view name, std::string_view reason) {
  return FileError("read", name, reason);
}

// Takes the reason as it comes, untrimmed, unlike the file errors: the caller trims a system text
// first.
TError TError::CannotReadStandardInput(std::string_view reason) {
  return TError("Cannot read standard input. " + std::string(reason));
}

TError TError::CannotWrite(std::u16string_view name, std::string_view reason) {
  return FileError("write", name, reason);
}

TError TError::CannotKeepNumbers(std::u16string_view folder, std::string_view reason) {
  return TError("Cannot keep the word numbers in the folder \"" + EncodeUtf8(FullPath(folder)) + "\". " +
                TrimReason(std::string(reason)));
}

TError TError::WithContext(const char* verb, std::u16string_view name) const {
  TError result = *this;
  // The first context set stays, so an outer caller cannot overwrite the file named nearer to the
  // failure.
  if (result.context_.empty()) result.context_ = ContextLine(verb, name);
  return result;
}

TError TError::WithDetail(std::string detail) const {
  TError result = *this;
  // Unlike the context, a later detail replaces an earlier one.
  result.detail_ = std::move(detail);
  return result;
}

TError TError::WhileReading(std::u16string_view name) const { return WithContext("reading", name); }

TError TError::WhileWriting(std::u16string_view name) const { return WithContext("writing", name); }

TError TError::StreamWrite() { return TError("Stream write error"); }

TError TError::NoMapping() {
  return TError("No mapping for the Unicode character exists in the target multi-byte code page");
}

TError TError::DivisionByZero() { return TError("Floating point division by zero"); }

TError TError::InvalidOperation() { return TError("Invalid floating point operation"); }

TError TError::Stopped() {
  TError error("The run was stopped.");
  // Callers tell a stop by this flag, not by the wording; the copies made by WithContext and
  // WithDetail keep it.
  error.stop_ = true;
  return error;
}

// The cast matters where char is signed: a last byte such as 0xA9 would be negative there and get
// no full stop.
std::string MessageForDisplay(const std::string& message) {
  // Compared as a code point: any character above U+002E gets the full stop,
  // which for UTF-8 text is the same as looking at the last byte.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    return message + ".";
  }
  return message;
}

std::string ErrorForDisplay(const TError& error) {
  std::string text = MessageForDisplay(error.Message());
  if (!error.Context().empty()) {
    text += '\n';
    text += error.Context();
  }
  if (!error.Detail().empty()) {
    text += '\n';
    text += error.Detail();
  }
  return text;
}

std::string TrimReason(std::string reason) {
  // Strips any mix of these from the end: "Access is denied.\r\n" becomes "Access is denied", and
  // a reason of nothing else becomes empty.
  while (!reason.empty() &&
         (reason.back() == '.' || reason.back() == ' ' || reason.back() == '\t' ||
          reason.back() == '\r' || reason.back() == '\n')) {
    reason.pop_back();
  }
  return reason;
}

}  // namespace lexaret
