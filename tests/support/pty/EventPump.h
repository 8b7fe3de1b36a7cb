#pragma once
// Qt helpers for tests that run Qt objects on real devices: one core application for the test program, and
// a pump that runs the event loop until a condition holds (with a generous deadline that only a fault
// reaches).

#include <chrono>
#include <functional>

namespace testsupport {

// Creates the test program's QCoreApplication on first use.
void ensureCoreApplication();

// Processes Qt events until done() returns true; false when the deadline passed first.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(10));

} // namespace testsupport
