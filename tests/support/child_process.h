// runInChild: runs `action` in a forked child process, for tests that change
// what a process cannot take back (its root directory, its user), and
// returns the text the action returned, or a text in parentheses that says
// why the child gave none. The action reports through that text: assertions
// made in the child are lost with it.
#ifndef VELM_TESTS_SUPPORT_CHILD_PROCESS_H_
#define VELM_TESTS_SUPPORT_CHILD_PROCESS_H_

#include <functional>
#include <string>

namespace velm::testing {

std::string runInChild(const std::function<std::string()>& action);

}  // namespace velm::testing

#endif  // VELM_TESTS_SUPPORT_CHILD_PROCESS_H_
