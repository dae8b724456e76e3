// The system's half of tst_core_failures (linux/ and windows/): the words
// each case ends in on this system, and the cases only this system has.
#pragma once

#include "platform/Failure.h"
#include "platform/Platform.h"

#include <QString>

#include <functional>

class TestEnv;

namespace failures {

using Row = std::function<void(const char* what, platform::Reason, const QString& words)>;

// Every case with its reason and the words the user reads ("%p" stands for
// the sandbox's prefix).
void addRows(const Row& row);

// A case of this system's own, by name: its failure.
platform::Failure systemCase(const QString& what, const TestEnv& env, platform::Workstation& ws);

}  // namespace failures
