/*
 * Parses and formats the settings text, and holds it as an ordered list of keys. Each key has its
 * values and a map from case-folded name to position. Parse feeds each line to ParseLine, which
 * tracks the current key. CreateKey, SetValue, DeleteValue and DeleteKey keep each map in step
 * with its values list, and Format writes the keys back in list order. Paths go through
 * NormalisePath and compare case-insensitively.
 */
#include "platform/RegistryData.h"

#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace {

// Separates the names in a key path.
constexpr QChar kSeparator = u'\\';

bool SameName(const QString& strA, const QString& strB)
{
    return QString::compare(strA, strB, Qt::CaseInsensitive) == 0;
}

void SkipSpaces(const QString& strLine, qsizetype& nPos)
{
    while (nPos < strLine.size() && (strLine[nPos] == u' ' || strLine[nPos] == u'\t'))
        ++nPos;
}

// Each character written with an escape, and the letter after its "\".
constexpr std::pair<char16_t, char16_t> kEscapes[] = {
    {u'\\', u'\\'}, {u'"', u'"'}, {u'\n', u'n'}, {u'\r', u'r'}, {u'\t', u't'}};

// The character an escape letter stands for, or 0 for no escape.
char16_t Unescaped(char16_t chLetter)
{
    // Any other letter after a backslash, such as "x", gives 0, and ReadQuoted then refuses the
    // text.
    for (const auto& [chPlain, chEscape] : kEscapes) {
        if (chEscape == chLetter)
            return chPlain;
    }
    return 0;
}

// Reads a quoted text at nPos; false when it is not one.
bool ReadQuoted(const QString& strLine, qsizetype& nPos, QString& strOut)
{
    if (nPos >= strLine.size() || strLine[nPos] != u'"')
        return false;
    strOut.clear();
    for (++nPos; nPos < strLine.size(); ++nPos) {
        const QChar ch = strLine[nPos];
        if (ch == u'"') {
            ++nPos;
            return true;
        }
        if (ch != u'\\') {
            strOut += ch;
            continue;
        }
        // A backslash at the end of the line, or before an unknown letter, fails the text.
        const char16_t chPlain = ++nPos < strLine.size() ? Unescaped(strLine[nPos].unicode()) : 0;
        if (chPlain == 0)
            return false;
        strOut += QChar(chPlain);
    }
    // The line ended without a closing quote; strOut holds only part of the text.
    return false;
}

QString Quoted(const QString& strText)
{
    QString strOut = QStringLiteral("\"");
    for (const QChar ch : strText) {
        // Only the five characters in kEscapes are escaped; any other character, including other
        // control characters, is written as it is.
        const auto* pEscape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                           [ch](const auto& escape) { return escape.first == ch.unicode(); });
        if (pEscape != std::end(kEscapes)) {
            strOut += u'\\';
            strOut += QChar(pEscape->second);
        } else {
            strOut += ch;
        }
    }
    return strOut + u'"';
}

// Reads "dword:" and one to eight hexadecimal digits at nPos.
bool ReadNumber(const QString& strLine, qsizetype& nPos, quint32& uOut)
{
    const QString strPrefix = QStringLiteral("dword:");
    if (!QStringView(strLine).mid(nPos).startsWith(strPrefix, Qt::CaseInsensitive))
        return false;
    nPos += strPrefix.size();
    const qsizetype nStart = nPos;
    // The loop stops after nine digits so that a ninth can be seen and refused below. For example,
    // "dword:0000002a" reads eight digits and gives 42.
    while (nPos < strLine.size() && nPos - nStart < 9 && isxdigit(strLine[nPos].toLatin1()))
        ++nPos;
    if (nPos == nStart || nPos - nStart > 8)
        return false;
    bool bOk = false;
    uOut = strLine.mid(nStart, nPos - nStart).toUInt(&bOk, 16);
    return bOk;
}

} // namespace

QString CRegistryData::NormalisePath(const QString& strPath)
{
    // Empty parts are dropped, so leading, trailing and doubled separators vanish: "\A\\B\"
    // becomes "A\B". A path of separators only becomes empty, which is the root.
    return strPath.split(kSeparator, Qt::SkipEmptyParts).join(kSeparator);
}

bool CRegistryData::Parse(const QByteArray& text)
{
    // Parse replaces the whole contents; data from an earlier call is discarded.
    m_keys.clear();
    QByteArray bytes = text;
    // A UTF-8 byte order mark at the start is dropped before the split.
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes.remove(0, 3);
    Key* pCurrent = nullptr;
    bool bWhole = true;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // A text file holds no zero byte; one is a sign of a broken write or
        // disk. Each line is decoded on its own, so one bad line costs only itself.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString strLine = decoder(line);
        // A bad line marks the file as not whole, but the lines after it are still read.
        if (line.contains('\0') || decoder.hasError() || !ParseLine(strLine, pCurrent))
            bWhole = false;
    }
    return bWhole;
}

bool CRegistryData::ParseLine(const QString& strLine, Key*& pCurrent)
{
    const QString strTrimmed = strLine.trimmed();
    // Blank lines, and lines starting with ; or #, are comments.
    if (strTrimmed.isEmpty() || strTrimmed.startsWith(u';') || strTrimmed.startsWith(u'#'))
        return true;
    if (strTrimmed.startsWith(u'[')) {
        // mid drops the first and last character, so "[A\B]" gives "A\B". The closing bracket is
        // checked next.
        const QString strPath = NormalisePath(strTrimmed.mid(1, strTrimmed.size() - 2));
        if (!strTrimmed.endsWith(u']') || strPath.isEmpty()) {
            // The values below a broken key line belong to no key that can be named.
            pCurrent = nullptr;
            return false;
        }
        // CreateKey also creates missing parents, so a lone "[A\B]" line makes keys A and A\B. A
        // repeated key line finds the existing key, and its values merge into it.
        CreateKey(strPath);
        pCurrent = FindMutableKey(strPath);
        return true;
    }
    Value value;
    qsizetype nPos = 0;
    SkipSpaces(strLine, nPos);
    // A value line before any key line, or after a broken one, is refused.
    if (pCurrent == nullptr || !ReadQuoted(strLine, nPos, value.strName))
        return false;
    SkipSpaces(strLine, nPos);
    if (nPos >= strLine.size() || strLine[nPos] != u'=')
        return false;
    ++nPos;
    SkipSpaces(strLine, nPos);
    // Anything but an opening quote is read as a number, so a bare word fails in ReadNumber.
    value.bNumber = !(nPos < strLine.size() && strLine[nPos] == u'"');
    const bool bRead =
        value.bNumber ? ReadNumber(strLine, nPos, value.uNumber) : ReadQuoted(strLine, nPos, value.strText);
    // Any text after the value other than spaces fails the line.
    if (!bRead || !strLine.mid(nPos).trimmed().isEmpty())
        return false;
    // A name written twice (by hand) counts once; the later line wins.
    SetValue(pCurrent->strPath, value);
    return true;
}

QByteArray CRegistryData::Format(const QString& strUnder) const
{
    // Keys print in list order, which is the order they were first created.
    const QString strAncestor = NormalisePath(strUnder);
    QString strOut;
    for (const Key& key : m_keys) {
        if (!IsAtOrBelow(key.strPath, strAncestor))
            continue;
        // A blank line separates keys, and none follows the last key.
        if (!strOut.isEmpty())
            strOut += u'\n';
        strOut += u'[' + key.strPath + QStringLiteral("]\n");
        for (const Value& value : key.values) {
            strOut += Quoted(value.strName) + u'=';
            // Numbers are written as eight lowercase hexadecimal digits, so 42 becomes
            // dword:0000002a.
            strOut += value.bNumber ? QStringLiteral("dword:%1").arg(value.uNumber, 8, 16, QChar(u'0'))
                                    : Quoted(value.strText);
            strOut += u'\n';
        }
    }
    return strOut.toUtf8();
}

const CRegistryData::Key* CRegistryData::FindKey(const QString& strPath) const
{
    const QString strWanted = NormalisePath(strPath);
    for (const Key& key : m_keys) {
        // A linear scan; the first key that matches in any case is returned.
        if (SameName(key.strPath, strWanted))
            return &key;
    }
    return nullptr;
}

CRegistryData::Key* CRegistryData::FindMutableKey(const QString& strPath)
{
    // Reuses the const lookup and removes const from its result, since this object is not const
    // here.
    return const_cast<Key*>(std::as_const(*this).FindKey(strPath));
}

CRegistryData::Key& CRegistryData::AddKey(const QString& strPath)
{
    Key key;
    key.strPath = strPath;
    // append may reallocate m_keys. Key pointers taken before it, such as ParseLine's pCurrent,
    // are looked up again after each CreateKey.
    m_keys.append(key);
    return m_keys.last();
}

bool CRegistryData::CreateKey(const QString& strPath)
{
    // For "A\B\C" it checks "A", "A\B" and "A\B\C" in turn and adds each one that is missing. It
    // returns true when at least one was added.
    const QStringList names = NormalisePath(strPath).split(kSeparator, Qt::SkipEmptyParts);
    bool bCreated = false;
    QString strPrefix;
    for (const QString& strName : names) {
        if (!strPrefix.isEmpty())
            strPrefix += kSeparator;
        strPrefix += strName;
        if (FindKey(strPrefix) == nullptr) {
            AddKey(strPrefix);
            bCreated = true;
        }
    }
    return bCreated;
}

bool CRegistryData::DeleteKey(const QString& strPath)
{
    const QString strWanted = NormalisePath(strPath);
    if (strWanted.isEmpty() || FindKey(strWanted) == nullptr)
        return false;
    // Removes the key and every key below it. The empty path is refused above, since it would
    // match everything.
    m_keys.removeIf([&](const Key& key) { return IsAtOrBelow(key.strPath, strWanted); });
    return true;
}

void CRegistryData::SetValue(const QString& strPath, const Value& value)
{
    // The key and its parents are made first, so the lookup after it finds a key.
    CreateKey(strPath);
    Key* pKey = FindMutableKey(strPath);
    const qsizetype nPosition = PositionOf(*pKey, value.strName);
    if (nPosition < 0) {
        // The map is keyed by the case-folded name and points at the value's index in values.
        pKey->positions.insert(value.strName.toCaseFolded(), pKey->values.size());
        pKey->values.append(value);
        return;
    }
    Value& existing = pKey->values[nPosition];
    // The first spelling stays: setting "volume" over an existing "Volume" keeps "Volume" but
    // takes the new type and contents.
    const QString strName = existing.strName;
    existing = value;
    existing.strName = strName;
}

bool CRegistryData::DeleteValue(const QString& strPath, const QString& strName)
{
    Key* pKey = FindMutableKey(strPath);
    const qsizetype nPosition = pKey == nullptr ? -1 : PositionOf(*pKey, strName);
    if (nPosition < 0)
        return false;
    pKey->values.removeAt(nPosition);
    // Removing shifts each later index down by one, so the whole map is rebuilt from values.
    pKey->positions.clear();
    for (qsizetype i = 0; i < pKey->values.size(); ++i)
        pKey->positions.insert(pKey->values[i].strName.toCaseFolded(), i);
    return true;
}

const CRegistryData::Value* CRegistryData::FindValue(const QString& strPath, const QString& strName) const
{
    const Key* pKey = FindKey(strPath);
    const qsizetype nPosition = pKey == nullptr ? -1 : PositionOf(*pKey, strName);
    return nPosition < 0 ? nullptr : &pKey->values[nPosition];
}

qsizetype CRegistryData::PositionOf(const Key& key, const QString& strName)
{
    return key.positions.value(strName.toCaseFolded(), -1);
}

QStringList CRegistryData::SubKeys(const QString& strPath) const
{
    const QString strParent = NormalisePath(strPath);
    // Children sit one level below the parent. The root's children have no separator (depth 1);
    // the children of "A\B" have two separators (depth 3 = 1 + 2).
    const qsizetype nDepth = strParent.isEmpty() ? 1 : strParent.count(kSeparator) + 2;
    QStringList paths;
    for (const Key& key : m_keys) {
        // IsAtOrBelow also matches the parent itself, but the parent is one level short, so it is
        // left out.
        if (IsAtOrBelow(key.strPath, strParent) && key.strPath.count(kSeparator) + 1 == nDepth)
            paths.append(key.strPath);
    }
    return paths;
}

bool CRegistryData::IsAtOrBelow(const QString& strPath, const QString& strAncestor)
{
    if (strAncestor.isEmpty() || SameName(strPath, strAncestor))
        return true;
    // The separator after the ancestor keeps "A\Bc" from counting as below "A\B".
    return strPath.startsWith(strAncestor + kSeparator, Qt::CaseInsensitive);
}
