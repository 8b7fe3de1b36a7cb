// Helpers shared by the daemon's scan and remote tests: a wait on state another thread changes, and real
// folder trees in a fresh temporary folder. (The core application and the event pump are testsupport's.)
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

namespace mirrun::test {

// Polls `done` without running events, for state another thread changes; false when `limit` passes
// first. The limit only keeps a broken build from hanging; no test depends on how long anything takes.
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
