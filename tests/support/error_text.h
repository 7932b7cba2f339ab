// errorOf: the message of the velm::Error that `action` raises, or "no
// error" when it raises none, so that tests compare messages as text.
#ifndef VELM_TESTS_SUPPORT_ERROR_TEXT_H_
#define VELM_TESTS_SUPPORT_ERROR_TEXT_H_

#include <string>

#include "common/error.h"

namespace velm::testing {

template <typename Action>
std::string errorOf(Action&& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "no error";
}

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_ERROR_TEXT_H_
