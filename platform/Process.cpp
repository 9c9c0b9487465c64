/*
 * Implements program launching and self-location on top of QProcess and std::filesystem.
 * StartDetached turns the string array into a QStringList for QProcess::startDetached, and the
 * one-argument form passes an empty array.
 */
#include "platform/Process.h"

#include "platform/Logging.h"
#include "platform/QtText.h"

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <system_error>

bool StartDetached(const CMyString& strProgram, const CArrayString& arguments)
{
    // An empty program name fails before Qt is asked.
    if (strProgram.IsEmpty())
        return false;
    QStringList list;
    for (uint32_t i = 0; i < arguments.GetCount(); ++i)
        list.append(ToQString(arguments.GetAt(i)));
    const bool bStarted = QProcess::startDetached(ToQString(strProgram), list);
    qCDebug(lcProcess) << "start" << strProgram.GetText() << list << (bStarted ? "started" : "failed");
    return bStarted;
}

bool StartDetached(const CMyString& strProgram)
{
    return StartDetached(strProgram, CArrayString());
}

CMyString GetExecutablePath()
{
    std::error_code error;
    // The error_code overload does not throw, and a failed read gives an empty string.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? CMyString() : CMyString(path.c_str());
}
