/*
 * A hash map from 32-bit keys to untyped pointers, chained in one growable pair array per bucket.
 * InitHashTable must run before SetAt or Lookup. It sizes m_puTable as two halves: the used count
 * of each bucket, then the allocated count of each bucket. SetAt and Lookup both locate a key
 * through FindPair. RemoveAll frees every array and returns the map to its uninitialized state.
 */
#include "util/ArrayString.h"
#include "util/Assert.h"

#include <cstring>

CMapPtr::~CMapPtr()
{
    // Passing false means stored values are never deleted here; a caller that owns them must call
    // RemoveAll(true) first.
    RemoveAll(false);
}

void CMapPtr::InitHashTable(uint32_t uSize)
{
    KESTOVA_ASSERT(m_puTable == NULL);
    KESTOVA_ASSERT(uSize > 0);
    m_uTableSize = uSize;
    // Value-initialization starts every bucket at zero used and zero allocated, and every bucket
    // pointer at null.
    m_puTable = new uint32_t[2 * uSize]();
    m_ppBuckets = new Pair*[uSize]();
}

CMapPtr::Pair* CMapPtr::FindPair(uint32_t uKey) const
{
    const uint32_t uBucket = uKey % m_uTableSize;
    Pair* pPairs = m_ppBuckets[uBucket];
    // From the last entry to the first: of two equal keys the later would win.
    for (uint32_t i = m_puTable[uBucket]; i > 0; --i) {
        if (pPairs[i - 1].uKey == uKey) {
            return &pPairs[i - 1];
        }
    }
    return nullptr;
}

void CMapPtr::SetAt(uint32_t uKey, void* pValue)
{
    KESTOVA_ASSERT(m_puTable != NULL);
    if (Pair* pPair = FindPair(uKey)) {
        pPair->pValue = pValue;
        return;
    }
    const uint32_t uBucket = uKey % m_uTableSize;
    uint32_t& uUsed = m_puTable[uBucket];
    uint32_t& uAllocated = m_puTable[m_uTableSize + uBucket];
    // A full bucket, including a fresh one with nothing allocated, gets an array m_uGrowBy entries
    // larger, and its used pairs are copied across.
    if (uUsed == uAllocated) {
        Pair* pNew = new Pair[uAllocated + m_uGrowBy];
        if (uUsed > 0) {
            std::memcpy(pNew, m_ppBuckets[uBucket], uUsed * sizeof(Pair));
        }
        delete[] m_ppBuckets[uBucket];
        m_ppBuckets[uBucket] = pNew;
        uAllocated += m_uGrowBy;
    }
    m_ppBuckets[uBucket][uUsed++] = Pair{uKey, pValue};
    ++m_uCount;
}

bool CMapPtr::Lookup(uint32_t uKey, void** ppValue) const
{
    KESTOVA_ASSERT(m_puTable != NULL);
    const Pair* pPair = FindPair(uKey);
    if (pPair && ppValue) {
        *ppValue = pPair->pValue;
    }
    return pPair != nullptr;
}

void CMapPtr::RemoveAll(bool bDelete)
{
    for (uint32_t uBucket = 0; uBucket < m_uTableSize; ++uBucket) {
        // With bDelete, each value is deleted as a CSeed, so true may be passed only for a map
        // that holds CSeed objects.
        for (uint32_t i = 0; bDelete && i < m_puTable[uBucket]; ++i) {
            delete static_cast<CSeed*>(m_ppBuckets[uBucket][i].pValue);
        }
        delete[] m_ppBuckets[uBucket];
    }
    delete[] m_ppBuckets;
    delete[] m_puTable;
    m_ppBuckets = nullptr;
    m_puTable = nullptr;
    // A zero size sends SetAt and Lookup to their assertions until InitHashTable runs again.
    m_uTableSize = 0;
    m_uCount = 0;
}

uint32_t CMapPtr::HashKey(const char* pText)
{
    uint32_t uHash = 0;
    // Each byte is sign-extended, so bytes of 0x80 and above subtract. For example, "ab" gives 97
    // * 33 + 98 = 3299, and a null or empty text gives 0.
    for (const char* p = pText; p && *p; ++p) {
        uHash = uHash * 33 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    }
    return uHash;
}
