// Ends a program under test the way a service manager does: SIGTERM, then a wait for it to exit. A program
// built with the sanitizers runs its leak check on that exit, so a clean stop also says nothing leaked.
#pragma once

#include <QProcess>
#include <QString>

#include <chrono>

namespace testsupport {

// Empty when the program quit on its own with exit code 0; otherwise what went wrong, with the tail of
// `log` (a file the program's error output went to) when one is named. A program still running after
// `deadline` is killed.
QString stopWithSigterm(QProcess& process, const QString& log = {},
                        std::chrono::milliseconds deadline = std::chrono::seconds(60));

} // namespace testsupport
