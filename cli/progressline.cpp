#include "cli/progressline.h"

#include <algorithm>
#include <cstdio>

namespace brevund {

namespace {

constexpr auto quietStart = std::chrono::seconds(1);
constexpr auto redrawEvery = std::chrono::milliseconds(250);

}  // namespace

std::string byteCount(double bytes)
{
    const char* const units[] = {"B", "kB", "MB", "GB", "TB"};
    std::size_t unit = 0;
    while (bytes >= 1000 && unit + 1 < std::size(units)) {
        bytes /= 1000;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
    return text;
}

ProgressLine::ProgressLine(bool shown, std::uint64_t total, std::size_t conversions)
    : shown_(shown), total_(total), counts_(conversions)
{
    if (shown_)
        thread_ = std::thread([this] { run(); });
}

ProgressLine::~ProgressLine() { stop(); }

void ProgressLine::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wipe();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

std::unique_lock<std::mutex> ProgressLine::pause()
{
    std::unique_lock lock(mutex_);
    wipe();
    return lock;
}

void ProgressLine::run()
{
    std::unique_lock lock(mutex_);
    if (wake_.wait_until(lock, start_ + quietStart, [this] { return stopping_; }))
        return;
    while (!stopping_) {
        draw();
        wake_.wait_for(lock, redrawEvery, [this] { return stopping_; });
    }
}

void ProgressLine::draw()
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Bytes read from the inputs: the reading runs at most a block ahead of the writing.
    std::uint64_t read = 0;
    for (const auto& count : counts_)
        read += count.bytes.load(std::memory_order_relaxed);
    // A conversion may read more than its share (a census that starts over), so the count is held
    // below the whole, and the line never says 100% while a conversion is still running.
    if (total_ > 0)
        read = std::min(read, total_);
    std::string line = "txt2pdf: " + byteCount(static_cast<double>(read));
    if (total_ > 0)
        line += " of " + byteCount(static_cast<double>(total_)) + " ("
                + std::to_string(std::min<std::uint64_t>(read * 100 / total_, 99)) + "%)";
    line += ", " + byteCount(static_cast<double>(read) / seconds) + "/s";
    const std::size_t width = line.size();
    if (width < drawnWidth_)
        line.append(drawnWidth_ - width, ' ');
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    drawnWidth_ = width;
}

void ProgressLine::wipe()
{
    if (drawnWidth_ == 0)
        return;
    std::fprintf(stderr, "\r%s\r", std::string(drawnWidth_, ' ').c_str());
    std::fflush(stderr);
    drawnWidth_ = 0;
}

}  // namespace brevund
