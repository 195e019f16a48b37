// Tells the frame extents the window manager gives a window: it sets them only after it has taken
// the window, sometimes after the window's last move, and nothing else tells the window then.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace brevund {

class FrameExtentsWatch : public QAbstractNativeEventFilter {
public:
    // changed runs on the window's thread with the frame's left, top, right and bottom widths.
    FrameExtentsWatch(QWidget& window, std::function<void(QMargins)> changed);
    ~FrameExtentsWatch() override;
    FrameExtentsWatch(const FrameExtentsWatch&) = delete;
    FrameExtentsWatch& operator=(const FrameExtentsWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& window_;
    std::function<void(QMargins)> changed_;
    std::uint32_t extentsAtom_ = 0;  // 0 where the window does not live on an X display
};

}  // namespace brevund
