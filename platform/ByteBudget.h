// CByteBudget: a number of bytes that several downloads draw from, so that one
// kind of download (the icons of a whole catalogue, say) cannot take more than
// its share of the disk and the network in one run, however many addresses a
// list names. Thread-safe: the download workers draw from it at once.
#pragma once

#include <atomic>
#include <cstdint>

class CByteBudget
{
public:
    explicit CByteBudget(uint64_t uBytes) : m_uLeft(uBytes) {}
    CByteBudget(const CByteBudget&) = delete;
    CByteBudget& operator=(const CByteBudget&) = delete;

    // Takes the bytes; false, and nothing taken, when fewer are left.
    bool Take(uint64_t uBytes);
    uint64_t GetLeft() const { return m_uLeft.load(); }
    // True the first time only: the one moment to say that the budget is spent.
    bool MarkSpent() { return !m_bSpent.exchange(true); }

private:
    std::atomic<uint64_t> m_uLeft;
    std::atomic<bool> m_bSpent{false};
};
