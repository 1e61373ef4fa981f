/*
 * Loads a credential file whole and returns its text only after the length and single-line checks
 * pass; every failure it detects is thrown.
 */
#include "service/secret_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace service {

std::string ReadSecretFile(const std::string& path, const std::string& what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the " + what + " file " + path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read the " + what + " file " + path);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // The length is taken after trailing line breaks are gone: 16 characters and a newline pass, 15
  // and a newline do not, and an empty file fails here too.
  if (text.size() < kMinSecretBytes || text.find_first_of("\r\n") != std::string::npos) {
    throw std::runtime_error("the " + what + " file " + path + " must hold one line of at least " +
                             std::to_string(kMinSecretBytes) + " bytes");
  }
  return text;
}

}  // namespace service
