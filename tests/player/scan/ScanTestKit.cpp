/*
 * Builds throwaway folder trees for the scan tests and waits for other threads; a step that fails
 * while building throws, so a test does not go on with half a tree.
 */
#include "ScanTestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace mirrun::test {

bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // The limit is looked at only after the condition was found false, so a condition that
        // already holds succeeds whatever the limit.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

FolderTree::FolderTree()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    root_ = dir_.path();
}

QString FolderTree::path(const QString& relative) const
{
    return root_ + QLatin1Char('/') + relative;
}

void FolderTree::addFolder(const QString& relative) const
{
    if (!QDir().mkpath(path(relative)))
        throw std::runtime_error("cannot create folder " + relative.toStdString());
}

void FolderTree::addFile(const QString& relative, const QByteArray& content) const
{
    // The result is not checked here, because a missing parent makes the open below fail and
    // throw.
    QDir().mkpath(QFileInfo(path(relative)).path());
    QFile file(path(relative));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write file " + relative.toStdString());
}

void FolderTree::addLink(const QString& relative, const QString& target) const
{
    QDir().mkpath(QFileInfo(path(relative)).path());
    // The target is stored unresolved, so links that dangle or loop can be made.
    if (::symlink(target.toUtf8().constData(), path(relative).toUtf8().constData()) != 0)
        throw std::runtime_error("cannot create link " + relative.toStdString());
}

} // namespace mirrun::test
