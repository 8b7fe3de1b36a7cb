// Arrival and removal of HID devices, told to a window as WM_DEVICECHANGE, as the application
// expects from the system: wParam is DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE and lParam
// carries the interface path. A libudev monitor watches the hidraw nodes on a thread of its own.
#pragma once

#include "WinTypes.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

struct udev;
struct udev_monitor;

namespace device {

constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;

// What a WM_DEVICECHANGE from the monitor carries.
struct DeviceNotice {
    std::string path;
};

// Packs a notice into an lParam for a posted WM_DEVICECHANGE; TakeDeviceNotice gives it back and
// frees it. Each lParam must be taken exactly once.
LPARAM MakeDeviceNotice(const std::string& path);
std::unique_ptr<DeviceNotice> TakeDeviceNotice(LPARAM lParam);

class CDeviceMonitor {
public:
    CDeviceMonitor() = default;
    ~CDeviceMonitor() { Stop(); }
    CDeviceMonitor(const CDeviceMonitor&) = delete;
    CDeviceMonitor& operator=(const CDeviceMonitor&) = delete;

    // Starts watching hidraw nodes and posting WM_DEVICECHANGE to owner. false when the system has
    // no device notices to give (no udev).
    bool Start(HWND owner);
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }

private:
    void Run(HWND owner, ::udev* udev, ::udev_monitor* monitor);

    std::thread thread_;
    int wake_[2] = {-1, -1};
};

// After an arrival the node may exist a moment before udev has given it its access rights: waits
// up to retryMs (in steps of stepMs) until path can be opened for reading and writing.
bool WaitUntilAccessible(const std::string& path, int retryMs = 2000, int stepMs = 50);

} // namespace device
