/*
 * Walks an XSPF document with one QXmlStreamReader in three nested loops: the children of
 * playlist, of trackList and of track. Each loop ends at its element's end tag or at the first
 * error. After every child of the playlist and of a trackList, the reader's character offset goes
 * to the shared CReadProgress. A stop by the caller then unwinds through the false returns. Each
 * track gives at most one station, its locations tried in document order until the builder takes
 * one.
 */
#include "playlist/XspfReader.h"

#include <QByteArray>
#include <algorithm>
#include <string>
#include <vector>

CXspfReader::CXspfReader(CPlaylistBuilder& builder, CReadProgress& progress)
    : m_builder(builder), m_progress(progress)
{
}

CXspfReader::Outcome CXspfReader::Read(std::string_view bytes)
{
    // The bytes outlive the reader: no copy is needed.
    const QByteArray document = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Clearing the reader drops any state from an earlier Read, so the same object can read again.
    m_reader.clear();
    m_reader.addData(document);
    // Only the first start element is checked. Anything other than "playlist", in any case, is not
    // a playlist.
    if (!m_reader.readNextStartElement() || !NameIs(m_reader, "playlist")) {
        return Outcome::NotAPlaylist;
    }
    if (!ReadPlaylist()) {
        return Outcome::Stopped;
    }
    // The document broke off or was malformed: the stations added so far stay, and the break
    // counts as one skip.
    if (m_reader.hasError()) {
        m_builder.Skip();
    }
    return Outcome::Read;
}

bool CXspfReader::ReadPlaylist()
{
    // readNextStartElement returns false at the parent's end tag or on an error, and this ends
    // each of the three loops.
    while (m_reader.readNextStartElement()) {
        if (!NameIs(m_reader, "trackList")) {
            m_reader.skipCurrentElement();
        } else if (!ReadTrackList()) {
            return false;
        }
        // A report follows every child, including skipped ones, so a large document without tracks
        // still shows progress.
        if (!ReportProgress()) {
            return false;
        }
    }
    return true;
}

bool CXspfReader::ReadTrackList()
{
    while (m_reader.readNextStartElement()) {
        if (NameIs(m_reader, "track")) {
            ReadTrack();
        } else {
            m_reader.skipCurrentElement();
        }
        if (!ReportProgress()) {
            return false;
        }
    }
    return true;
}

void CXspfReader::ReadTrack()
{
    std::vector<std::string> locations;
    std::string strTitle;
    std::string strImage;
    while (m_reader.readNextStartElement()) {
        if (NameIs(m_reader, "location")) {
            // Locations are trimmed of surrounding whitespace. Title and image keep theirs.
            locations.push_back(
                m_reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toStdString());
        } else if (NameIs(m_reader, "title")) {
            strTitle = m_reader.readElementText(QXmlStreamReader::SkipChildElements).toStdString();
        } else if (NameIs(m_reader, "image")) {
            strImage = m_reader.readElementText(QXmlStreamReader::SkipChildElements).toStdString();
        } else {
            m_reader.skipCurrentElement();
        }
    }
    // A track that the document broke off in is the error's, counted once.
    if (m_reader.hasError()) {
        return;
    }
    CPlaylistBuilder::Station station;
    // The views point into locals that stay alive through every TryAdd below.
    station.svTitle = strTitle;
    station.svLogo = strImage;
    for (const std::string& strLocation : locations) {
        station.svAddress = strLocation;
        // For example, with two locations where the builder rejects the first, the second is
        // tried. If both are rejected, the track is one skip.
        if (m_builder.TryAdd(station)) {
            return;
        }
    }
    m_builder.Skip();
}

bool CXspfReader::ReportProgress()
{
    // A negative offset is clamped to 0 before the unsigned conversion.
    return m_progress.Report(static_cast<uint64_t>(std::max<qint64>(m_reader.characterOffset(), 0)));
}

bool CXspfReader::NameIs(const QXmlStreamReader& reader, const char* pName)
{
    // name() gives the local name without a prefix. The comparison ignores case, so "TrackList"
    // matches.
    return reader.name().compare(QLatin1String(pName), Qt::CaseInsensitive) == 0;
}
