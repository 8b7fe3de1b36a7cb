/*
 * Looks a text up in a constant table by status number and language; a null result tells the
 * dialog to keep its present text.
 */
#include "UpgradeStatus.h"

namespace {

struct StatusTexts {
    const char* chinese;
    const char* english;
};

// Rows stand in the order of UpgradeStatus, so status 4 in English gives null.
constexpr StatusTexts kTexts[] = {
    {nullptr, nullptr},
    {"设备升级准备就绪", "Equipment upgrade ready"},
    {"数据传输", "Programming......"},
    {"更新完成!", "Update successfully!"},
    {"数据传输", nullptr},
    {"DSP更新开始", "Programming......"},
    {"DSP更新完成!", "DSP end of the update!"},
    {"搜索待升级设备", "Search for upgraded devices"},
    {"正在清理......", "Cleaning up......"},
};

} // namespace

const char* UpgradeStatusText(int status, int language)
{
    if (status < 0 || status >= static_cast<int>(sizeof kTexts / sizeof kTexts[0]))
        return nullptr;
    return language ? kTexts[status].chinese : kTexts[status].english;
}
