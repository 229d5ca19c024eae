// The one error type of Lexaret. An error carries a finished message; each
// wording is made by one named factory below, so no message is spelled twice.
// Errors leave whole operations as exceptions and are reported only at the
// edges (the main window's error box, the batch front end's standard error).
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace lexaret {

// Reasons of our own, for file errors the system has no words for.
inline constexpr char kReasonNotRegularFile[] = "Not a regular file";
inline constexpr char kReasonInUse[] = "Another run of Lexaret is using the file";
inline constexpr char kReasonAlsoInput[] = "It is also an input file of this run";
// A scratch name of the run is taken by something the run did not leave.
inline constexpr char kReasonFolderInTheWay[] = "A folder of that name is in the way";
inline constexpr char kReasonLinkInTheWay[] = "A link or a special file of that name is in the way";
inline constexpr char kReasonFileInTheWay[] = "A file of that name that Lexaret did not leave is in the way";
inline constexpr char kReasonReplaced[] = "It was replaced by another file while it was written";
// A name a run cannot write into a line of its results.
inline constexpr char kReasonNameBreaksLines[] =
    "A name with a tab or a line break cannot be written into the result files' lines";

class TError : public std::exception {
 public:
  explicit TError(std::string message) : message_(std::move(message)) {}

  // The message in UTF-8.
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  // For the messages that name no file: which file the error concerns, as
  // "while reading "<full path>"" or "while writing "<full path>"" (UTF-8),
  // or empty. Shown on a line under the message.
  const std::string& Context() const { return context_; }
  // This error with the context set, unless it has one already.
  TError WhileReading(std::u16string_view name) const;
  TError WhileWriting(std::u16string_view name) const;
  // A sentence that helps the user act on the error, shown on a line of its
  // own under the context (where in a file a bad byte is), or empty.
  const std::string& Detail() const { return detail_; }
  TError WithDetail(std::string detail) const;

  // "Cannot open file "<full path>". <reason>"
  static TError CannotOpen(std::u16string_view name, std::string_view reason);
  // "Cannot create file "<full path>". <reason>"
  static TError CannotCreate(std::u16string_view name, std::string_view reason);
  // "Cannot read file "<full path>". <reason>": a file was read, but what it
  // holds is not what it should be (a result file that is not one).
  static TError CannotRead(std::u16string_view name, std::string_view reason);
  // "Cannot write file "<full path>". <reason>": a write to a result file that
  // was already open failed (disk full, device error).
  static TError CannotWrite(std::u16string_view name, std::string_view reason);
  // "Cannot read standard input. <reason>": what came on standard input is
  // not what it should be, or could not be read.
  static TError CannotReadStandardInput(std::string_view reason);
  // "Cannot keep the word numbers in the folder "<full path>". <reason>":
  // the first pass's word numbers, past what memory holds, have no room.
  static TError CannotKeepNumbers(std::u16string_view folder, std::string_view reason);
  // Not all bytes of the distribution file could be written.
  static TError StreamWrite();
  // Input that is not well-formed UTF-8.
  static TError NoMapping();
  // A real division with a zero divisor and a non-zero dividend.
  static TError DivisionByZero();
  // 0 / 0.
  static TError InvalidOperation();
  // "The run was stopped.": the user asked a run to stop.
  static TError Stopped();
  bool IsStop() const { return stop_; }

 private:
  TError WithContext(const char* verb, std::u16string_view name) const;

  std::string message_;
  std::string context_;
  std::string detail_;
  bool stop_ = false;
};

// The message as the user sees it: a full stop is appended when the last
// character sorts above the full stop, so that every shown message ends in one.
std::string MessageForDisplay(const std::string& message);
// MessageForDisplay of the message, then the context and the detail, each on
// a line of its own when there is one.
std::string ErrorForDisplay(const TError& error);

// The system's reason text with its trailing full stops and blanks removed,
// so that the full stop of MessageForDisplay ends the sentence once.
std::string TrimReason(std::string reason);

}  // namespace lexaret
