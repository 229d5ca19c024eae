// What a command-line front end needs from the system: its arguments in
// UTF-8, text written to standard output or error so that a terminal
// shows it right, and what comes on standard input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexaret {

// The program's arguments after its name, in UTF-8. On Windows they are
// taken from the system's UTF-16 command line, not from the ANSI `argv`.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Writes UTF-8 text to standard output (1) or standard error (2): to a
// Windows console as UTF-16, elsewhere as the bytes given. A stream whose
// reader has gone (a closed pipe) takes nothing, and the program goes on.
void WriteText(int standardStream, std::string_view utf8);

// All of standard input, its bytes as they come (a pipe read to its end).
// Throws TError::CannotOpen naming "standard input".
std::string ReadStandardInput();
// Up to `capacity` more bytes of standard input; 0 at its end. Throws as
// ReadStandardInput.
std::size_t ReadStandardInput(char* buffer, std::size_t capacity);

}  // namespace lexaret
