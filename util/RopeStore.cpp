/*
 * Keeps each part as a doubly linked list of pieces that point into text held elsewhere, together
 * with a running polynomial hash and length, so parts grow, join and shrink without copying bytes.
 * Appending hashes the new bytes and links one piece at the end. Moving splices whole lists and
 * combines hashes with Concat, and popping undoes one byte of the hash with the base inverse.
 * Comparison and copying walk the piece lists directly.
 */
#include "util/RopeStore.h"

#include <algorithm>
#include <cstring>

namespace entity_decoder {

void CRopeStore::AppendBytes(Index nPart, const char* pData, Index uLength)
{
    // Empty runs add no piece, which keeps every linked piece at least one byte long, as LastByte
    // and PopLastByte read pData[uLength - 1].
    if (uLength == 0) {
        return;
    }
    Hash hash;
    // Horner's rule: for bytes a then b the value becomes (a+1)*kBase + (b+1) and the power
    // kBase^2.
    for (Index uAt = 0; uAt < uLength; ++uAt) {
        hash.uValue = Reduce(MulMod(hash.uValue, kBase) + ByteValue(pData[uAt]));
        hash.uPower = MulMod(hash.uPower, kBase);
    }
    hash.uLength = uLength;
    // The reference stays valid because only m_pieces grows below, not m_parts.
    Part& part = m_parts[nPart];
    // The new piece points back at the old last piece so PopLastByte can step back to it.
    m_pieces.push_back({pData, uLength, part.nLastPiece, kNone});
    const Index nPiece = m_pieces.size() - 1;
    if (part.nLastPiece == kNone) {
        part.nFirstPiece = nPiece;
    } else {
        m_pieces[part.nLastPiece].nNext = nPiece;
    }
    part.nLastPiece = nPiece;
    // Concat shifts the old value by kBase^uLength and adds the run's value, so the part's hash
    // equals the hash of its whole text in order.
    part.hash = Concat(part.hash, hash);
}

void CRopeStore::MoveInto(Index nDest, Index nSource)
{
    Part& source = m_parts[nSource];
    if (source.nFirstPiece == kNone) {
        return;
    }
    Part& dest = m_parts[nDest];
    // Only the end pieces of the two lists are relinked, so a move costs the same at any length.
    if (dest.nLastPiece == kNone) {
        dest.nFirstPiece = source.nFirstPiece;
    } else {
        m_pieces[dest.nLastPiece].nNext = source.nFirstPiece;
        m_pieces[source.nFirstPiece].nPrev = dest.nLastPiece;
    }
    dest.nLastPiece = source.nLastPiece;
    dest.hash = Concat(dest.hash, source.hash);
    // Clearing the source keeps a piece from belonging to two parts at once.
    source.nFirstPiece = source.nLastPiece = kNone;
    source.hash = Hash();
}

void CRopeStore::PopLastByte(Index nPart)
{
    Part& part = m_parts[nPart];
    Piece& piece = m_pieces[part.nLastPiece];
    // Needs a non-empty part. The hash is updated while the byte is still readable: subtracting
    // its value and multiplying by kBaseInverse undoes one Horner step, and the power drops by one
    // factor of kBase.
    part.hash = DropLastByte(part.hash, piece.pData[piece.uLength - 1]);
    // The piece shrinks in place and keeps its data pointer, so only its end is cut.
    if (--piece.uLength != 0) {
        return;
    }
    // A piece that reaches length 0 is unlinked, falling back to the previous piece or leaving the
    // part empty.
    part.nLastPiece = piece.nPrev;
    if (part.nLastPiece == kNone) {
        part.nFirstPiece = kNone;
    } else {
        m_pieces[part.nLastPiece].nNext = kNone;
    }
}

int CRopeStore::FirstByte(Index nPart) const
{
    const Index nPiece = m_parts[nPart].nFirstPiece;
    return nPiece == kNone ? -1 : static_cast<unsigned char>(m_pieces[nPiece].pData[0]);
}

int CRopeStore::LastByte(Index nPart) const
{
    const Index nPiece = m_parts[nPart].nLastPiece;
    if (nPiece == kNone) {
        return -1;
    }
    const Piece& piece = m_pieces[nPiece];
    return static_cast<unsigned char>(piece.pData[piece.uLength - 1]);
}

bool CRopeStore::SameBytes(Index nOne, Index nOther) const
{
    // Only the lengths come from the hashes; equal lengths are then checked byte by byte, so equal
    // hash values alone never make two parts match.
    if (m_parts[nOne].hash.uLength != m_parts[nOther].hash.uLength) {
        return false;
    }
    Index nLeft = m_parts[nOne].nFirstPiece, nRight = m_parts[nOther].nFirstPiece;
    Index uLeftAt = 0, uRightAt = 0;
    while (nLeft != kNone && nRight != kNone) {
        const Piece& left = m_pieces[nLeft];
        const Piece& right = m_pieces[nRight];
        // Compares the overlap of the two current pieces; with pieces of 3 and 5 bytes it compares
        // 3, then the left moves to its next piece and the right keeps offset 3.
        const Index uCount = std::min(left.uLength - uLeftAt, right.uLength - uRightAt);
        if (std::memcmp(left.pData + uLeftAt, right.pData + uRightAt, uCount) != 0) {
            return false;
        }
        uLeftAt += uCount;
        uRightAt += uCount;
        if (uLeftAt == left.uLength) {
            nLeft = left.nNext;
            uLeftAt = 0;
        }
        if (uRightAt == right.uLength) {
            nRight = right.nNext;
            uRightAt = 0;
        }
    }
    return nLeft == kNone && nRight == kNone;
}

void CRopeStore::CopyTo(Index nPart, std::string& strOut) const
{
    for (Index nPiece = m_parts[nPart].nFirstPiece; nPiece != kNone; nPiece = m_pieces[nPiece].nNext) {
        strOut.append(m_pieces[nPiece].pData, m_pieces[nPiece].uLength);
    }
}

std::string CRopeStore::Prefix(Index nPart, Index uCount) const
{
    std::string strPrefix;
    // Follows the parts' own nNext links, so the prefix runs across the rest of the segment; the
    // last append is cut to the bytes still wanted.
    for (; nPart != kNone && strPrefix.size() < uCount; nPart = m_parts[nPart].nNext) {
        Index nPiece = m_parts[nPart].nFirstPiece;
        for (; nPiece != kNone && strPrefix.size() < uCount; nPiece = m_pieces[nPiece].nNext) {
            const Piece& piece = m_pieces[nPiece];
            strPrefix.append(piece.pData, std::min(piece.uLength, uCount - strPrefix.size()));
        }
    }
    return strPrefix;
}

} // namespace entity_decoder
