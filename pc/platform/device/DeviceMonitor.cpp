/*
 * Turns udev events about hidraw nodes into WM_DEVICECHANGE messages for a window. Start builds
 * the monitor and a wake pipe, then hands both to a thread in Run, which sleeps until an event or
 * a wake byte comes. Stop writes that byte, joins the thread and closes the pipe. The path travels
 * as a heap object inside lParam, owned by whoever takes it.
 */
#include "DeviceNotice.h"

#include "window/WindowApi.h"

#include <libudev.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace device {

LPARAM MakeDeviceNotice(const std::string& path)
{
    return reinterpret_cast<LPARAM>(new DeviceNotice{path});
}

std::unique_ptr<DeviceNotice> TakeDeviceNotice(LPARAM lParam)
{
    return std::unique_ptr<DeviceNotice>(reinterpret_cast<DeviceNotice*>(lParam));
}

bool WaitUntilAccessible(const std::string& path, int retryMs, int stepMs)
{
    // With 2000 and 50 the path is tested up to 41 times with 40 sleeps between. A retryMs of 0
    // tests once, and stepMs must be positive for the limit to be reached.
    for (int waited = 0;; waited += stepMs) {
        if (::access(path.c_str(), R_OK | W_OK) == 0)
            return true;
        if (waited >= retryMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
}

bool CDeviceMonitor::Start(HWND owner)
{
    Stop();
    udev* u = udev_new();
    if (!u)
        return false;
    udev_monitor* m = udev_monitor_new_from_netlink(u, "udev");
    // The pipe is made last, so a failure anywhere in this chain leaves no pipe ends to close.
    if (!m || udev_monitor_filter_add_match_subsystem_devtype(m, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(m) < 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
        if (m)
            udev_monitor_unref(m);
        udev_unref(u);
        return false;
    }
    // From here the thread owns u and m, and Run releases them on its way out.
    thread_ = std::thread([this, owner, u, m] { Run(owner, u, m); });
    return true;
}

void CDeviceMonitor::Stop()
{
    if (thread_.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_[1], &stop, 1);
        // Join before closing the pipe, since Run still polls its read end.
        thread_.join();
    }
    for (int& fd : wake_) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void CDeviceMonitor::Run(HWND owner, udev* u, udev_monitor* m)
{
    pollfd fds[2] = {{udev_monitor_get_fd(m), POLLIN, 0}, {wake_[0], POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[1].revents)
            break;
        if (!(fds[0].revents & POLLIN))
            continue;
        udev_device* d = udev_monitor_receive_device(m);
        if (!d)
            continue;
        const char* action = udev_device_get_action(d);
        const char* node = udev_device_get_devnode(d);
        if (action && node) {
            WPARAM code = 0;
            if (std::strcmp(action, "add") == 0) {
                // The result is ignored: the arrival is posted even if access never came.
                WaitUntilAccessible(node);
                code = DBT_DEVICEARRIVAL;
            } else if (std::strcmp(action, "remove") == 0) {
                code = DBT_DEVICEREMOVECOMPLETE;
            }
            if (code) {
                const LPARAM notice = MakeDeviceNotice(node);
                // A message that was not posted has no receiver to free the notice, so it is taken
                // back and dropped here.
                if (!PostMessage(owner, WM_DEVICECHANGE, code, notice))
                    TakeDeviceNotice(notice);
            }
        }
        // The action and node strings belong to d, so it is released after the notice has copied
        // the path.
        udev_device_unref(d);
    }
    udev_monitor_unref(m);
    udev_unref(u);
}

} // namespace device
