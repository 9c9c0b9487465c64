/*
 * Implements CArrayPtr: Add and InsertAt call EnsureRoom before writing, which copies the pointers
 * into a larger block; RemoveAt and RemoveRange close the gap with memmove. Only RemoveRange with
 * bDelete destroys elements, through CSeed; the destructor frees just the pointer block.
 */
#include "util/ArrayString.h"
#include "util/Assert.h"

#include <cstring>

CArrayPtr::CArrayPtr(uint32_t uGrowBy)
{
    SetGrowBy(uGrowBy);
}

CArrayPtr::~CArrayPtr()
{
    delete[] m_ppElements;
}

void CArrayPtr::SetGrowBy(uint32_t uGrowBy)
{
    KESTOVA_ASSERT((uGrowBy < 0xff000000) && (uGrowBy > 0));
    m_uGrowBy = uGrowBy;
}

void* CArrayPtr::GetAt(uint32_t uIndex) const
{
    KESTOVA_ASSERT(uIndex < m_uCount);
    return m_ppElements[uIndex];
}

void CArrayPtr::EnsureRoom(uint32_t uNeeded)
{
    if (uNeeded < m_uCapacity) {
        return;
    }
    // Example: capacity 0, grow-by 10, one needed gives 11 slots; at count 10 the next Add needs
    // 11, which is not below 11, so it grows to 11 + 10 + 11 = 32.
    const uint64_t uWanted = uint64_t{m_uCapacity} + m_uGrowBy + uNeeded;
    KESTOVA_ASSERT(uWanted < UINT32_MAX);
    void** ppNew = new void*[uWanted];
    if (m_uCount > 0) {
        std::memcpy(ppNew, m_ppElements, m_uCount * sizeof(void*));
    }
    delete[] m_ppElements;
    m_ppElements = ppNew;
    m_uCapacity = static_cast<uint32_t>(uWanted);
}

uint32_t CArrayPtr::Add(void* pElement)
{
    EnsureRoom(m_uCount + 1);
    m_ppElements[m_uCount] = pElement;
    return m_uCount++;
}

void CArrayPtr::InsertAt(uint32_t uIndex, void* pElement)
{
    KESTOVA_ASSERT(uIndex <= m_uCount);
    EnsureRoom(m_uCount + 1);
    std::memmove(m_ppElements + uIndex + 1, m_ppElements + uIndex, (m_uCount - uIndex) * sizeof(void*));
    m_ppElements[uIndex] = pElement;
    ++m_uCount;
}

void* CArrayPtr::RemoveAt(uint32_t uIndex)
{
    KESTOVA_ASSERT(uIndex < m_uCount);
    void* pRemoved = m_ppElements[uIndex];
    std::memmove(m_ppElements + uIndex, m_ppElements + uIndex + 1, (m_uCount - uIndex - 1) * sizeof(void*));
    --m_uCount;
    return pRemoved;
}

void CArrayPtr::RemoveRange(uint32_t uStart, uint32_t uNumber, bool bDelete)
{
    KESTOVA_ASSERT(uStart < m_uCount);
    // Clips to the count: with 5 elements, start 3 and number 10, uEnd is 5 and two are removed.
    const uint32_t uEnd = (uNumber > m_uCount - uStart) ? m_uCount : uStart + uNumber;
    if (bDelete) {
        for (uint32_t i = uStart; i < uEnd; ++i) {
            delete static_cast<CSeed*>(m_ppElements[i]);
        }
    }
    std::memmove(m_ppElements + uStart, m_ppElements + uEnd, (m_uCount - uEnd) * sizeof(void*));
    m_uCount -= uEnd - uStart;
}
