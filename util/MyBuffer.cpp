#include "util/Assert.h"
#include "util/FileHandler.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The largest capacity: a whole number of first blocks that fits in 32 bits.
constexpr uint32_t kMaxCapacity = UINT32_MAX / CMyBuffer::kFirstCapacity * CMyBuffer::kFirstCapacity;

// The capacity after doubling from uCapacity until it exceeds uNeeded (which
// leaves room for the zero byte behind the data), at most kMaxCapacity.
uint32_t GrownCapacity(uint32_t uCapacity, uint32_t uNeeded)
{
    uint32_t uGrown = uCapacity < CMyBuffer::kFirstCapacity ? CMyBuffer::kFirstCapacity : uCapacity;
    while (uGrown <= uNeeded)
        uGrown = uGrown > kMaxCapacity / 2 ? kMaxCapacity : uGrown * 2;
    return uGrown;
}

// A block whose first byte is zero. Only the byte behind the data is kept
// zero, not the whole block: zero-filling a fresh megabyte for every download
// cost more than the download itself.
char* AllocateBlock(uint32_t uBytes)
{
    auto* pBlock = static_cast<char*>(std::malloc(uBytes));
    KESTOVA_ASSERT(pBlock != nullptr);
    pBlock[0] = '\0';
    return pBlock;
}

} // namespace

CMyBuffer::CMyBuffer(const CMyBuffer& other)
{
    if (other.m_uSize == 0)
        return;
    // The data and the zero byte behind it.
    m_pData = AllocateBlock(other.m_uCapacity);
    std::memcpy(m_pData, other.m_pData, other.m_uSize + 1);
    m_uSize = other.m_uSize;
    m_uCapacity = other.m_uCapacity;
}

CMyBuffer& CMyBuffer::operator=(const CMyBuffer& other)
{
    CMyBuffer copy(other);
    std::swap(m_pData, copy.m_pData);
    std::swap(m_uSize, copy.m_uSize);
    std::swap(m_uCapacity, copy.m_uCapacity);
    return *this;
}

CMyBuffer::~CMyBuffer()
{
    std::free(m_pData);
}

void CMyBuffer::EnsureRoom(uint32_t uBytes)
{
    // Growing past 32 bits would wrap the size and overrun the block.
    KESTOVA_ASSERT(uBytes < kMaxCapacity - m_uSize);
    const uint32_t uNeeded = m_uSize + uBytes;
    if (m_pData != nullptr && uNeeded < m_uCapacity)
        return;
    // Doubling, rather than a fixed step, keeps a download of N bytes from
    // copying its data N / step times over.
    const uint32_t uCapacity = GrownCapacity(m_uCapacity, uNeeded);
    if (m_pData == nullptr) {
        m_pData = AllocateBlock(uCapacity);
    } else {
        // A large block is moved by remapping its pages rather than copying
        // them, so the old and the new block are not both held at once.
        auto* pBlock = static_cast<char*>(std::realloc(m_pData, uCapacity));
        KESTOVA_ASSERT(pBlock != nullptr);
        m_pData = pBlock;
    }
    m_uCapacity = uCapacity;
}

void CMyBuffer::Append(const void* pData, uint32_t uBytes)
{
    EnsureRoom(uBytes);
    if (uBytes == 0)
        return;
    KESTOVA_ASSERT(pData != nullptr);
    std::memcpy(m_pData + m_uSize, pData, uBytes);
    m_uSize += uBytes;
    m_pData[m_uSize] = '\0';
}
