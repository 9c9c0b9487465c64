/*
 * Parses text into a new tree and swaps it in as the owned root only when the parse yields one.
 */
#include "util/MyXmlDom.h"

#include "util/FileHandler.h"
#include "util/XmlParser.h"

CMyXmlDom::~CMyXmlDom()
{
    delete m_pRoot;
}

bool CMyXmlDom::Load(const CMyString& strText)
{
    CXmlNode* pRoot = CXmlParser(strText).Parse();
    if (pRoot == nullptr) {
        return false;
    }
    delete m_pRoot;
    m_pRoot = pRoot;
    return true;
}

bool CMyXmlDom::LoadFile(const CMyString& strPath)
{
    CMyString strText;
    // A failed read skips the parse, so the old tree stays.
    return CFileHandler::ReadTextFile(strPath, strText) && Load(strText);
}
