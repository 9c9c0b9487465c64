/*
 * Runs queued download jobs on detached worker threads in two lanes, each with workers of its own,
 * all sharing one mutex. Run files a job under its host in the lane's waiting map and wakes one
 * worker. WorkerLoop takes the first host, in key order, whose running count is under kPerHost,
 * runs that host's oldest job without the lock, then counts it down and wakes another worker.
 * RunFirst raises m_nFirstJobs, which holds back every worker of both lanes until its thread ends
 * and wakes them all.
 */
#include "net/DownloadPool.h"

#include <algorithm>
#include <thread>

CDownloadPool& CDownloadPool::Instance()
{
    // Never destroyed: detached workers may still use it while the process ends.
    static CDownloadPool* s_pPool = new CDownloadPool;
    return *s_pPool;
}

CDownloadPool::CDownloadPool()
{
    for (int i = 0; i < kListWorkers; ++i) {
        // Workers keep this pointer for good; the pool is created only by Instance and never
        // deleted, so it stays valid for the process.
        std::thread([this] { WorkerLoop(m_lists); }).detach();
    }
    for (int i = 0; i < kIconWorkers; ++i) {
        std::thread([this] { WorkerLoop(m_icons); }).detach();
    }
}

void CDownloadPool::Run(Lane lane, const std::string& strHost, std::function<void()> job)
{
    CLane& target = lane == Lane::Lists ? m_lists : m_icons;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The subscript operator creates the host's queue with its first job.
        target.waiting[strHost].push_back(std::move(job));
    }
    target.wakeUp.notify_one();
}

void CDownloadPool::RunFirst(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nFirstJobs;
    }
    std::thread([this, job = std::move(job)] {
        job();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_nFirstJobs;
        }
        // notify_all in both lanes, since every waiting worker may have been held back only by the
        // count that has just dropped.
        m_lists.wakeUp.notify_all();
        m_icons.wakeUp.notify_all();
    }).detach();
}

int CDownloadPool::GetBusyCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nBusy;
}

int CDownloadPool::GetPeakBusyCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nPeakBusy;
}

// A lane holds few hosts, however many jobs each has: the walk is short.
std::map<std::string, std::deque<std::function<void()>>>::iterator CDownloadPool::NextHost(CLane& lane)
{
    // Hosts are tried in key order, so a host that sorts early is served first whenever it has
    // room under kPerHost.
    return std::find_if(lane.waiting.begin(), lane.waiting.end(),
                        [&lane](const auto& host) { return lane.running[host.first] < kPerHost; });
}

bool CDownloadPool::MayStart(CLane& lane)
{
    return m_nFirstJobs == 0 && NextHost(lane) != lane.waiting.end();
}

void CDownloadPool::WorkerLoop(CLane& lane)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // The predicate is checked again under the lock after every wake-up, so a spurious
        // wake-up, or a job another worker already took, just waits again.
        lane.wakeUp.wait(lock, [&] { return MayStart(lane); });
        const auto host = NextHost(lane);
        const std::string strHost = host->first;
        std::function<void()> job = std::move(host->second.front());
        host->second.pop_front();
        // An emptied queue is erased so that NextHost walks only hosts that have work.
        if (host->second.empty()) {
            lane.waiting.erase(host);
        }
        ++lane.running[strHost];
        ++m_nBusy;
        m_nPeakBusy = std::max(m_nPeakBusy, m_nBusy);
        // The lock is released while the job runs, so Run, RunFirst and the other workers are not
        // held up by a slow download.
        lock.unlock();
        job();
        lock.lock();
        --m_nBusy;
        if (--lane.running[strHost] == 0) {
            lane.running.erase(strHost);
        }
        // A job of this host may have waited for this one to end.
        lane.wakeUp.notify_one();
    }
}
