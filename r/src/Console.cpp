// Standard input in R: an R session's console is R's, and the package reads
// no standard input of its own (a corpus file named "-" is what would ask
// for it). Such a call is an error that says so, in place of the console
// of the computation's own programs (platform/Console_*.cpp).
#include "platform/Console.h"

#include "platform/Error.h"

namespace lexaret {

std::size_t ReadStandardInput(char*, std::size_t) {
  throw TError::CannotReadStandardInput("R's package reads no standard input");
}

}  // namespace lexaret
