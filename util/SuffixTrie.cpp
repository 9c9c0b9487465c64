/*
 * Keeps a trie whose edges are chunk hash values and lengths read from the rope store, and rests
 * each segment on one node together with a frontier chunk. Segments start one chunk deep and move
 * one chunk further only when a lookup passes through their node, so work is spent along looked-up
 * paths alone. A lookup walks its chunks from last to first, pushing down at each node it passes,
 * then removes every segment in the subtree it reaches. Nodes freed by that removal are reused
 * when later edges are created.
 */
#include "util/SuffixTrie.h"

namespace entity_decoder {

void CSuffixTrie::Place(Index nSegment, Index nLastChunk)
{
    // Segment ids may arrive in any order; the rest table grows to cover the id.
    if (nSegment >= m_rests.size()) {
        m_rests.resize(nSegment + 1);
    }
    // Removing first lets Place move a segment that already rests elsewhere.
    Remove(nSegment);
    m_rests[nSegment].nFrontier = nLastChunk;
    // The child of root node 0 keyed by the last chunk is depth 1.
    Link(nSegment, Child(0, nLastChunk, true), false);
}

void CSuffixTrie::Remove(Index nSegment)
{
    if (!IsPlaced(nSegment)) {
        return;
    }
    Rest& rest = m_rests[nSegment];
    TrieNode& node = m_nodes[rest.nNode];
    // A segment at the head of a list is taken off whichever of the node's two lists it heads.
    if (rest.nPrev != kNone) {
        m_rests[rest.nPrev].nNext = rest.nNext;
    } else {
        (rest.bExhausted ? node.nExhausted : node.nPushable) = rest.nNext;
    }
    if (rest.nNext != kNone) {
        m_rests[rest.nNext].nPrev = rest.nPrev;
    }
    rest.nNode = kNone;
}

void CSuffixTrie::Reopen(Index nSegment)
{
    // Only exhausted segments move: relinked as pushable, the next PushDown looks in front of the
    // frontier again.
    if (!IsPlaced(nSegment) || !m_rests[nSegment].bExhausted) {
        return;
    }
    const Index nNode = m_rests[nSegment].nNode;
    Remove(nSegment);
    Link(nSegment, nNode, false);
}

std::vector<Index> CSuffixTrie::TakeMatches(const std::vector<Index>& arrChunks)
{
    std::vector<Index> arrMatches;
    Index nNode = 0;
    // Keys are walked from the last chunk backwards, the order in which segments were placed.
    for (auto it = arrChunks.rbegin(); it != arrChunks.rend(); ++it) {
        // The root holds no segments. Pushing down first makes the segments resting here descend,
        // so those with a matching chunk in front land in the child looked up next.
        if (nNode != 0) {
            PushDown(nNode);
        }
        nNode = Child(nNode, *it, false);
        // No segment ends with this sequence; nothing is removed, though the push-downs already
        // done stay.
        if (nNode == kNone) {
            return arrMatches;
        }
    }
    // Segments here and below all end with the whole sequence, those below with more chunks in
    // front; an empty arrChunks reaches the root and takes every segment.
    TakeSubtree(nNode, arrMatches);
    return arrMatches;
}

Index CSuffixTrie::Child(Index nNode, Index nPart, bool bCreate)
{
    // Chunks with the same hash value and length lead to the same child.
    const Hash& hash = m_store.At(nPart).hash;
    const EdgeKey key{nNode, hash.uValue, hash.uLength};
    const auto it = m_edges.find(key);
    if (it != m_edges.end() || !bCreate) {
        return it == m_edges.end() ? kNone : it->second;
    }
    Index nChild = m_nodes.size();
    // A node freed by TakeSubtree is reused and reset to empty lists.
    if (m_freeNodes.empty()) {
        m_nodes.emplace_back();
    } else {
        nChild = m_freeNodes.back();
        m_freeNodes.pop_back();
        m_nodes[nChild] = TrieNode();
    }
    m_nodes[nChild].key = key;
    m_nodes[nChild].nNextSibling = m_nodes[nNode].nFirstChild;
    m_nodes[nNode].nFirstChild = nChild;
    m_edges.emplace(key, nChild);
    return nChild;
}

// Moves every pushable segment of the node one chunk deeper (or to the
// exhausted list), so that a longer lookup finds it below.
void CSuffixTrie::PushDown(Index nNode)
{
    // The list is detached first, as Link below relinks each segment into this node's exhausted
    // list or a child's pushable list.
    Index nSegment = m_nodes[nNode].nPushable;
    m_nodes[nNode].nPushable = kNone;
    while (nSegment != kNone) {
        // Saved before Link overwrites the segment's links.
        const Index nNext = m_rests[nSegment].nNext;
        const Index nFront = m_store.At(m_rests[nSegment].nFrontier).nPrev;
        // A head or no part at all in front ends the chunk sequence, so the segment stays here as
        // exhausted.
        if (nFront == kNone || !m_store.At(nFront).bChunk) {
            Link(nSegment, nNode, true);
        } else {
            m_rests[nSegment].nFrontier = nFront;
            Link(nSegment, Child(nNode, nFront, true), false);
        }
        nSegment = nNext;
    }
}

void CSuffixTrie::Link(Index nSegment, Index nNode, bool bExhausted)
{
    Index& nHead = bExhausted ? m_nodes[nNode].nExhausted : m_nodes[nNode].nPushable;
    Rest& rest = m_rests[nSegment];
    rest.nNode = nNode;
    rest.bExhausted = bExhausted;
    rest.nPrev = kNone;
    rest.nNext = nHead;
    if (nHead != kNone) {
        m_rests[nHead].nPrev = nSegment;
    }
    nHead = nSegment;
}

void CSuffixTrie::TakeList(Index& nHead, std::vector<Index>& arrOut)
{
    for (Index nSegment = nHead; nSegment != kNone; nSegment = m_rests[nSegment].nNext) {
        // Marks each taken segment as not placed; its list links are overwritten when it is linked
        // again.
        m_rests[nSegment].nNode = kNone;
        arrOut.push_back(nSegment);
    }
    nHead = kNone;
}

// Takes the segments of the node and of everything below it, and frees the
// nodes below: they are all empty afterwards.
void CSuffixTrie::TakeSubtree(Index nTop, std::vector<Index>& arrOut)
{
    // An explicit stack rather than recursion, so a deep trie does not grow the call stack.
    std::vector<Index> arrStack{nTop};
    while (!arrStack.empty()) {
        const Index nNode = arrStack.back();
        arrStack.pop_back();
        TakeList(m_nodes[nNode].nPushable, arrOut);
        TakeList(m_nodes[nNode].nExhausted, arrOut);
        for (Index nChild = m_nodes[nNode].nFirstChild; nChild != kNone;
             nChild = m_nodes[nChild].nNextSibling) {
            arrStack.push_back(nChild);
        }
        // The top node stays, since its edge from its parent is still in the map; only its child
        // list is cleared at the end.
        if (nNode != nTop) {
            m_edges.erase(m_nodes[nNode].key);
            m_freeNodes.push_back(nNode);
        }
    }
    m_nodes[nTop].nFirstChild = kNone;
}

} // namespace entity_decoder
