// Helpers shared by the daemon's scan and remote tests: the process's core application, an event-loop
// wait, and real folder trees in a fresh temporary folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

class QCoreApplication;

namespace mirrun::test {

// The core application, created on first use in the calling (main) thread.
QCoreApplication& coreApplication();

// Runs the calling thread's events until `done` holds; false when `limit` passes first. The limit only
// keeps a broken build from hanging; no test depends on how long anything takes.
bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60));

// Polls `done` without running events (for state another thread changes); same limit rule.
bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60));

// A folder tree built on disk for one test and removed afterwards.
class FolderTree {
public:
    FolderTree();

    const QString& root() const { return root_; }
    QString path(const QString& relative) const;

    void addFolder(const QString& relative) const;
    void addFile(const QString& relative, const QByteArray& content = {}) const; // parents created
    void addLink(const QString& relative, const QString& target) const;          // target as given

private:
    QTemporaryDir dir_;
    QString root_;
};

} // namespace mirrun::test
