#pragma once
// What the benchmarks of a fresh process share: the longest time a window gave
// no answer, a file put out of the page cache, and the median and spread of a
// run's processes.
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

// The longest time the program handled no event, from start() to stop(): a
// timer asks every 5 ms, and the longest gap between its calls is the longest
// the window did not answer a key or a click (`frozen_ms`).
class Heartbeat {
public:
    Heartbeat()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { beat(); });
    }
    void start()
    {
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    // The longest gap of this run, the time to its end included.
    double stop()
    {
        beat();
        timer_.stop();
        const double ms = double(longest_) / 1e6;
        longestOfAll_ = std::max(longestOfAll_, ms);
        longest_ = 0;
        return ms;
    }
    double longestOfAll() const { return longestOfAll_; }

private:
    void beat()
    {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
    double longestOfAll_ = 0;
};

// Drops a file's pages from the kernel's page cache: the next read comes from
// the disk, as after a restart or on a share read anew.
inline void evict(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Highest less lowest.
inline double spread(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
}
