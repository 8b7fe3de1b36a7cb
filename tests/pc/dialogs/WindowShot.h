// Writes what one window shows as <name>.png into the snapshot folder ($TESSARO_UI_SNAPSHOT_DIR,
// default ui-snapshots/), leaving out the other top-level windows (hidden drop lists and the like).
// On a real X server also what the screen shows of its top-level window (<test>-<name>-screen.png).
#pragma once

#include "UiTestEnv.h"

#include <QDir>
#include <QString>

#include <cstdlib>
#include <string>

inline bool SaveWindowShot(const ui::test::UiTestEnv& env, HWND hwnd, const std::string& name)
{
    const char* dir = std::getenv("TESSARO_UI_SNAPSHOT_DIR");
    const QString folder = dir && *dir ? QString::fromLocal8Bit(dir) : QDir::current().filePath("ui-snapshots");
    QDir().mkpath(folder);
    env.saveScreenShot(hwnd, name);
    return env.snapshot(hwnd).save(QDir(folder).filePath(QString::fromStdString(name) + ".png"), "PNG");
}
